#pragma once
// A status bar of fixed-width panels, as the main window's design lays it out. Panels marked
// owner-drawn are painted by the owner's handler; the others are left empty, and the area right of
// the last panel shows the status tip of the menu item under the mouse.
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

class TStatusPanels : public QWidget
{
    Q_OBJECT
public:
    struct Panel {
        int Width = 0;
        QString Text;
        bool OwnerDraw = false;
    };
    // Paints one owner-drawn panel: painter, panel index, the panel's rectangle.
    using DrawPanelHandler = std::function<void(QPainter&, int, const QRect&)>;

    explicit TStatusPanels(QWidget* parent = nullptr);

    std::vector<Panel> Panels;
    DrawPanelHandler OnDrawPanel;

    // The rectangle of panel `index` in widget coordinates; empty for an index without a panel.
    QRect PanelRect(int index) const;
    // Shows `text` right of the panels (the menu's hints); empty text clears it.
    void SetHint(const QString& text);
    const QString& Hint() const { return HintText; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString HintText;
};
