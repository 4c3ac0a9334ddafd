#pragma once
// The sub-device area page: the tip, the scan and unbind buttons, the rows of the
// placed sub-devices and the area view. Draws its state and forwards input.

#include <map>
#include <string>
#include <vector>

#include "pages/subdevice/SubDeviceAreaPageState.h"
#include "shell/page/PageView.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace luxa::pages {

class SubDeviceAreaView;
class SubDeviceRow;

class SubDeviceAreaPage : public shell::PageView {
public:
    SubDeviceAreaPage(std::unique_ptr<SubDeviceAreaPageState> state, QWidget* parent = nullptr);

    SubDeviceAreaPageState& pageState() { return static_cast<SubDeviceAreaPageState&>(state()); }
    SubDeviceAreaView& areaView() { return *areaView_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SubDeviceRow* newRow(const std::string& identity);
    void showRows();
    void place();

    QLabel* tip_ = nullptr;
    QPushButton* scan_ = nullptr;
    QPushButton* unbind_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    SubDeviceAreaView* areaView_ = nullptr;
    std::map<std::string, SubDeviceRow*> rowsByIdentity_;
    std::vector<SubDeviceRow*> rowOrder_;  // as laid out
};

}  // namespace luxa::pages
