#pragma once
// Lists of views: the plain grid of rows, the keep-alive page view, and the text
// dropdown.

#include <QComboBox>
#include <QScrollArea>
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace luxa::shell {

// Rows of `perRow` items (the last holds the rest), each item centred in its own
// slot, in a vertical scroll view.
class RowGrid : public QScrollArea {
public:
    RowGrid(const std::vector<QWidget*>& items, int perRow, double itemGap, double rowGap, QWidget* parent = nullptr);
    int rowCount() const { return rows_; }
    int remainder() const { return remainder_; }

private:
    int rows_ = 0;
    int remainder_ = 0;
};

// Pages built the first time they are needed and kept alive afterwards.
class KeepAlivePageView : public QStackedWidget {
public:
    using PageBuilder = std::function<QWidget*()>;
    KeepAlivePageView(std::vector<PageBuilder> pages, std::function<void(int)> onPageChanged, QWidget* parent = nullptr);

    void jumpToPage(int index);
    QWidget* builtPage(int index) const;  // null until built

private:
    std::vector<PageBuilder> builders_;
    std::vector<QWidget*> built_;
    std::function<void(int)> onPageChanged_;
};

// A rounded dropdown of texts, aligned right, white text.
class DropdownSelector : public QComboBox {
public:
    DropdownSelector(const QString& value, const QStringList& items, std::function<void(const QString&)> onChanged,
                     double width, double height, QRgb background, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb background_;
};

}  // namespace luxa::shell
