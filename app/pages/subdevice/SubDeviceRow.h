#pragma once
// One placed sub-device in the page's list: its image with the area label, its
// name, its battery and the rename and unbind buttons. A row lives as long as its
// sub-device stays listed and is drawn anew in place at every refresh, so a press
// held on its buttons meets the same button at the release.

#include <QWidget>

#include <functional>

#include "model/ProductModel.h"

class QLabel;

namespace luxa::shell {
class BatteryIndicator;
}

namespace luxa::pages {

class RowImage;

class SubDeviceRow : public QWidget {
public:
    using Action = std::function<void(const model::WirelessSubdeviceModel&)>;

    // `identity` names the row and its buttons; the actions get the sub-device
    // as last shown.
    SubDeviceRow(const std::string& identity, Action rename, Action unbind, QWidget* parent = nullptr);

    void showSubdevice(const model::WirelessSubdeviceModel& subdevice, const QString& name, bool dragged);

private:
    model::WirelessSubdeviceModel subdevice_;
    RowImage* image_ = nullptr;
    QLabel* name_ = nullptr;
    shell::BatteryIndicator* battery_ = nullptr;
    QString fullName_;
    bool dragged_ = false;
};

}  // namespace luxa::pages
