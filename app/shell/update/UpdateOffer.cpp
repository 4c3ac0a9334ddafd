/*
 * Turns the update level and the presence of the installer into a plain record of what to show,
 * holding text keys rather than translated text and keeping no state.
 */
#include "shell/update/UpdateOffer.h"

namespace luxa::shell {

UpdateOffer updateOfferFor(bool needUpdate, AppUpdateLevelEnum level, bool installerPresent) {
    UpdateOffer offer;
    if (!needUpdate) return offer;
    // A silentUpdate whose installer is present fails this test and gets the dialog below, so the
    // call made after a silent download asks before installing.
    if (level == AppUpdateLevelEnum::silentUpdate && !installerPresent) {
        offer.kind = UpdateOffer::Kind::silentDownload;
        offer.accept = UpdateOffer::Accept::download;
        return offer;
    }
    offer.kind = UpdateOffer::Kind::dialog;
    if (installerPresent) {
        offer.titleKey = "installer";
        offer.contentKey = "installerComplete";
        offer.refuseKey = "noInstall";
        offer.acceptKey = "install";
        offer.accept = UpdateOffer::Accept::install;
    } else {
        offer.titleKey = "updateVersion";
        offer.contentKey = "checkVersion";
        offer.refuseKey = "noUpdate";
        offer.acceptKey = "downloadInstaller";
        offer.accept = UpdateOffer::Accept::download;
    }
    offer.mustInstallTip = level == AppUpdateLevelEnum::mustUpdate;
    offer.refusalExits = level == AppUpdateLevelEnum::mustUpdate;
    return offer;
}

}  // namespace luxa::shell
