// The pure rules of the update check: versions, the version file, addresses,
// file names, the offer table and installer signatures.

#include <gtest/gtest.h>

#include "TestCrypto.h"
#include "shell/update/InstallerLauncher.h"
#include "shell/update/InstallerSignature.h"
#include "shell/update/ProgramVersion.h"
#include "shell/update/UpdateAddresses.h"
#include "shell/update/UpdateOffer.h"
#include "shell/update/UpdateSettings.h"
#include "shell/update/VersionFile.h"
#include "shell/update/VersionNumber.h"

namespace luxa::shell {
namespace {

// An update needs two readable versions and a strictly greater offer; equal, older or unreadable
// versions all give false, so a bad answer can never trigger an offer.
TEST(VersionNumber, OnlyAStrictlyNewerReadableVersionIsAnUpdate) {
    struct Case {
        const char* running;
        const char* offered;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.0", "1.2.1", true},     {"1.2.0", "1.3", true},       {"1.2.0", "2.0.0", true},
        {"1.9.0", "1.10.0", true},    {"1.2", "1.2.0.1", true},     {"1.2.0", "1.2.0", false},
        {"1.2.0", "1.2", false},      {"1.2.0", "1.1.9", false},    {"1.10.0", "1.9.9", false},
        {"1.2.0", "", false},         {"1.2.0", "1.2.a", false},    {"1.2.0", "v1.3.0", false},
        {"1.2.0", "1..3", false},     {"1.2.0", "1.3.", false},     {"1.2.0", " 1.3.0", false},
        {"1.2.0", "-1.3", false},     {"1.2.0", "1.4294967296", false}, {"", "9.9.9", false},
        {"1.2.0", "1.2.0.0.0.0.0.0.0.0.0.0.0.0.0.0.1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNewerVersion(c.running, c.offered), c.newer) << c.running << " -> " << c.offered;
    }
    // The largest value a 32-bit part can hold is still accepted, which pins the limit from below;
    // the row with 4294967296 pins it from above.
    EXPECT_EQ(parseVersion("1.4294967295"), (std::vector<std::uint32_t>{1, 4294967295u}));
    // An unreadable running version is never older than anything, as the row with the empty one
    // shows, so a build with such a version would never see an update.
    EXPECT_TRUE(parseVersion(programVersion())) << "the build's own version must compare: " << programVersion();
}

TEST(VersionFile, ReadsTheThreeKeysAndRefusesEveryBrokenAnswer) {
    const auto good = parseVersionFile(R"({"version":"1.3.0","installUrl":"/LUXAInstall.exe","updateLevel":1})");
    // An ASSERT and not an EXPECT, because the lines below dereference the file.
    ASSERT_TRUE(good.file) << good.error;
    EXPECT_EQ(good.file->version, "1.3.0");
    EXPECT_EQ(good.file->installUrl, "/LUXAInstall.exe");
    // The numeric level 1 in the JSON maps to mustUpdate.
    EXPECT_EQ(good.file->updateLevel, AppUpdateLevelEnum::mustUpdate);

    // The rows cover an empty body, text that is no JSON, JSON that is no object, a missing key, a
    // wrong type for each of the three keys, a fractional level, a byte that is not valid UTF-8
    // and a missing closing brace. The row with the bad byte is an ordinary literal because a raw
    // string would not turn \xff into one byte.
    const char* broken[] = {
        "",
        "not json",
        "[1,2]",
        R"({"version":"1.3.0","installUrl":"/x.exe"})",
        R"({"version":130,"installUrl":"/x.exe","updateLevel":0})",
        R"({"version":"1.3.0","installUrl":null,"updateLevel":0})",
        R"({"version":"1.3.0","installUrl":"/x.exe","updateLevel":"0"})",
        R"({"version":"1.3.0","installUrl":"/x.exe","updateLevel":1.5})",
        "{\"version\":\"1.3\xff\",\"installUrl\":\"/x.exe\",\"updateLevel\":0}",
        R"({"version":"1.3.0","installUrl":"/x.exe","updateLevel":0)",
    };
    for (const char* body : broken) {
        const auto result = parseVersionFile(body);
        EXPECT_FALSE(result.file) << body;
        // A refusal has to carry a reason as well as an absent file.
        EXPECT_FALSE(result.error.empty()) << body;
    }
}

// Parsing and applying differ here: an unknown whole number passes the parser, and
// applyVersionFile then leaves the stored level alone.
TEST(VersionFile, AnUnknownLevelKeepsThePreviousOne) {
    VersionInfo info;
    // A level other than normalUpdate, so keeping it can be told apart from falling back to level
    // 0.
    info.updateLevel = AppUpdateLevelEnum::silentUpdate;
    for (const char* level : {"5", "-1", "3"}) {
        const auto parsed =
            parseVersionFile(std::string(R"({"version":"1.3.0","installUrl":"/x","updateLevel":)") + level + "}");
        ASSERT_TRUE(parsed.file) << level;
        EXPECT_EQ(applyVersionFile(info, *parsed.file, "1.2.0").updateLevel, AppUpdateLevelEnum::silentUpdate);
    }
    // The counterpart: a known level does replace the stored one. The offered version equals the
    // running one, so needUpdate stays false.
    const auto parsed = parseVersionFile(R"({"version":"1.2.0","installUrl":"/x","updateLevel":0})");
    const VersionInfo applied = applyVersionFile(info, *parsed.file, "1.2.0");
    EXPECT_EQ(applied.updateLevel, AppUpdateLevelEnum::normalUpdate);
    EXPECT_FALSE(applied.needUpdate);
}

TEST(UpdateAddresses, VersionFileAndInstallerAddressesStayOnTheUpdateHost) {
    const std::string origin = "https://update.luxa.example";
    EXPECT_EQ(versionFileUrl(origin), "https://update.luxa.example/katalogi/luxa/luxa_checkversion_windows.txt");

    struct Case {
        const char* installUrl;
        std::optional<std::string> url;
    };
    // An address starting with one slash is placed under the update folder, so "/files/setup.exe"
    // ends up below /katalogi/luxa. An absolute address is kept only if scheme, host and port
    // match the origin; the host compares without regard to case and comes back in lower case, and
    // :443 equals the https default. Spaces, backslashes, user names, a double slash and a bare
    // file name are refused. The host ending in .evil.example shows that a matching beginning is
    // not enough.
    const Case cases[] = {
        {"/LUXAInstall_1_3_0.exe", "https://update.luxa.example/katalogi/luxa/LUXAInstall_1_3_0.exe"},
        {"/files/setup.exe", "https://update.luxa.example/katalogi/luxa/files/setup.exe"},
        {"https://update.luxa.example/other/setup.exe", "https://update.luxa.example/other/setup.exe"},
        {"https://UPDATE.luxa.example:443/setup.exe", "https://update.luxa.example:443/setup.exe"},
        {"/a b.exe", std::nullopt},
        {"https://update.luxa.example\\@evil.example/x", std::nullopt},
        {"", std::nullopt},
        {"http://update.luxa.example/setup.exe", std::nullopt},
        {"https://evil.example/setup.exe", std::nullopt},
        {"https://update.luxa.example.evil.example/setup.exe", std::nullopt},
        {"https://update.luxa.example:8443/setup.exe", std::nullopt},
        {"https://user@update.luxa.example/setup.exe", std::nullopt},
        {"//evil.example/setup.exe", std::nullopt},
        {"ftp://update.luxa.example/setup.exe", std::nullopt},
        {"setup.exe", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(installerUrl(origin, c.installUrl), c.url) << c.installUrl;

    // With a port in the origin the address must name the same one. Leaving it out means 443,
    // which is not 8443, so the next line expects a refusal.
    EXPECT_EQ(installerUrl("https://127.0.0.1:8443", "https://127.0.0.1:8443/x.exe"), "https://127.0.0.1:8443/x.exe");
    EXPECT_EQ(installerUrl("https://127.0.0.1:8443", "https://127.0.0.1/x.exe"), std::nullopt);
    EXPECT_EQ(signatureUrl("https://h/katalogi/luxa/x.exe"), "https://h/katalogi/luxa/x.exe.sig");
}

// The version comes from the server and becomes part of a path, so anything that could leave the
// folder or confuse the file system must give no name at all. Dots turn into underscores; hyphens
// and underscores stay.
TEST(UpdateAddresses, OnlyPlainVersionsBecomeFileNames) {
    EXPECT_EQ(installerFileName("1.2.3"), "LUXAInstall_1_2_3.exe");
    EXPECT_EQ(installerFileName("2.0-rc_1"), "LUXAInstall_2_0-rc_1.exe");
    // "1..2" is made of allowed characters only, so its refusal shows that neighbouring dots are
    // themselves forbidden. The other rows bring path separators, a space, a newline, a colon and
    // a letter outside ASCII.
    for (const char* bad : {"", "..", "1..2", "../1.2", "1/2", "1\\2", "1.2 3", "1.2\n", "..\\..\\x", "1.2:3", "é"}) {
        EXPECT_EQ(installerFileName(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(signaturePathFor("/u/LUXAInstall_1_2_3.exe"), std::filesystem::path("/u/LUXAInstall_1_2_3.exe.sig"));
}

// Checks the whole decision table, every level with and without an installer on disk. The expected
// strings are translation keys, not displayed text.
TEST(UpdateOffer, DialogTablePerLevelAndInstallerState) {
    using L = AppUpdateLevelEnum;
    using K = UpdateOffer::Kind;
    using A = UpdateOffer::Accept;
    struct Case {
        L level;
        bool present;
        K kind;
        const char* title;
        const char* content;
        const char* refuse;
        const char* accept;
        A action;
        bool mustTip;
    };
    // Once an installer is present the level no longer changes the dialog's texts, only the
    // warning. A silent update with no installer downloads without a dialog, so its four keys are
    // empty while the action is still download.
    const Case cases[] = {
        {L::normalUpdate, false, K::dialog, "updateVersion", "checkVersion", "noUpdate", "downloadInstaller", A::download, false},
        {L::normalUpdate, true, K::dialog, "installer", "installerComplete", "noInstall", "install", A::install, false},
        {L::mustUpdate, false, K::dialog, "updateVersion", "checkVersion", "noUpdate", "downloadInstaller", A::download, true},
        {L::mustUpdate, true, K::dialog, "installer", "installerComplete", "noInstall", "install", A::install, true},
        {L::silentUpdate, false, K::silentDownload, "", "", "", "", A::download, false},
        {L::silentUpdate, true, K::dialog, "installer", "installerComplete", "noInstall", "install", A::install, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.level)) + (c.present ? " present" : " missing"));
        const UpdateOffer offer = updateOfferFor(true, c.level, c.present);
        EXPECT_EQ(offer.kind, c.kind);
        EXPECT_EQ(offer.titleKey, c.title);
        EXPECT_EQ(offer.contentKey, c.content);
        EXPECT_EQ(offer.refuseKey, c.refuse);
        EXPECT_EQ(offer.acceptKey, c.accept);
        EXPECT_EQ(offer.accept, c.action);
        EXPECT_EQ(offer.mustInstallTip, c.mustTip);
        // The warning and the exit on refusal go together: both hold for mustUpdate and for no
        // other level.
        EXPECT_EQ(offer.refusalExits, c.mustTip);
        // With no update needed, the level and a leftover installer make no difference.
        EXPECT_EQ(updateOfferFor(false, c.level, c.present).kind, K::none);
    }
}

TEST(InstallerSignature, OnlyTheKeysOwnSignatureOverTheExactBytesHolds) {
    test::SigningKey key;
    test::SigningKey other;
    const auto verifier = SignatureVerifier::fromBase64(key.publicKeyBase64());
    ASSERT_TRUE(verifier);
    const std::string data = "installer bytes";
    // The span only borrows the string. Temporaries such as other.sign(data) live until the end of
    // the full expression, long enough for the verify call but not for a span stored in a
    // variable.
    auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    const std::string signature = key.sign(data);
    EXPECT_TRUE(verifier->verify(bytes(data), bytes(signature)));
    EXPECT_FALSE(verifier->verify(bytes("installer bytez"), bytes(signature)));
    EXPECT_FALSE(verifier->verify(bytes(data), bytes(other.sign(data))));
    std::string flipped = signature;
    // One flipped bit in an otherwise correct signature must be enough to fail.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(verifier->verify(bytes(data), bytes(flipped)));
    // A signature is exactly 64 bytes; 63 here and 65 on the next line are refused, so extra bytes
    // are not silently ignored.
    EXPECT_FALSE(verifier->verify(bytes(data), bytes(signature.substr(0, 63))));
    EXPECT_FALSE(verifier->verify(bytes(data), bytes(signature + "x")));

    // "AAAA" is valid base64 but yields only 3 bytes where a key needs 32. The last row has a
    // key's length but contains "!", which is not in the base64 alphabet.
    for (const char* bad : {"", "not base64!", "AAAA", "B7OgeW2Xj4UH5XPQ9zRfZ34gcpU0bVWlW8nb0/JJDI!="}) {
        EXPECT_FALSE(SignatureVerifier::fromBase64(bad)) << bad;
    }
}

// The fixture was signed outside the program, the way a release is
// (openssl pkeyutl), with the private half of the build's default key.
TEST(InstallerSignature, TheDefaultKeyAcceptsWhatTheReleaseToolSigned) {
    const std::filesystem::path fixture = std::filesystem::path(LUXA_UPDATE_FIXTURES) / "signed-by-release-key.txt";
    const auto data = readWholeFile(fixture, 4096);
    // The signature lies beside the fixture under the same name with .sig added, as it does for a
    // downloaded installer.
    const auto signature = readWholeFile(signaturePathFor(fixture), 4096);
    ASSERT_TRUE(data && signature);
    const auto releaseKey = SignatureVerifier::fromBase64(LUXA_DEFAULT_INSTALLER_SIGNING_KEY);
    ASSERT_TRUE(releaseKey);
    EXPECT_TRUE(releaseKey->verify(*data, *signature));
    std::vector<std::uint8_t> changed = *data;
    // Works on a copy and needs a fixture that is not empty, since back() has no meaning on an
    // empty vector.
    changed.back() ^= 1;
    EXPECT_FALSE(releaseKey->verify(changed, *signature));
}

// What the build was configured with is what the program uses, and it is
// usable: the key is an Ed25519 public key, the host takes installer addresses.
TEST(UpdateSettings, TheBuildsHostAndKeyReachTheProgram) {
    // Default-constructed on purpose: the values must come from the build and not from the test.
    const UpdateSettings settings;
    EXPECT_EQ(settings.origin, LUXA_CONFIGURED_UPDATE_ORIGIN);
    EXPECT_EQ(settings.signingKey, LUXA_CONFIGURED_INSTALLER_SIGNING_KEY);
    EXPECT_TRUE(SignatureVerifier::fromBase64(settings.signingKey)) << settings.signingKey;
    // installerUrl returns an optional, so this comparison also fails if the configured host is
    // refused altogether.
    EXPECT_EQ(installerUrl(settings.origin, "/LUXAInstall.exe"), updateBase(settings.origin) + "/LUXAInstall.exe");
    EXPECT_EQ(versionFileUrl(settings.origin), updateBase(settings.origin) + "/luxa_checkversion_windows.txt");
}

}  // namespace
}  // namespace luxa::shell
