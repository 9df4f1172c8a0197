#pragma once
// The picture of the section's own coordinate system: X up along the design
// centre line, Y right along the design elevation line, the outline of five
// arcs running from the right foot ("线路起点") over the crown to the left foot
// ("线路终点").
#include <QWidget>

class SectionDiagram : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 411;
    static constexpr int PictureHeight = 364;

    explicit SectionDiagram(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {PictureWidth, PictureHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The diagram window, shown by the transform and one-click windows.
class Tsuidaofutu : public QWidget {
    Q_OBJECT
public:
    explicit Tsuidaofutu(QWidget *parent = nullptr);
    SectionDiagram *Image1;
};
