#pragma once
// A Cad for window tests: answers picks from a script, translates with a
// user coordinate system, records what is drawn, and fails where a test
// tells it to.
#include "automation/drawing.h"

#include <QStringList>
#include <deque>
#include <functional>

class FakeCad : public automation::Cad {
public:
    // The program: running, or startable by RunningOrStart unless cannotStart.
    bool running = true;
    bool cannotStart = false;
    bool document = true;
    // Answers to getPoint, in world coordinates; nothing = the user pressed
    // Escape. An empty script answers Escape.
    std::deque<std::optional<automation::CadPoint>> picks;
    // Called at each getPoint before it answers (to act while a pick waits).
    std::function<void(const QString &prompt)> onGetPoint;
    automation::UserCoordinateSystem ucs;
    int failAddLineAt = -1; // the n-th addLine (0-based) fails
    std::function<void()> onAddLine; // after a line was drawn
    int failAddTextAt = -1;

    // What happened.
    bool visible = false;
    QStringList prompts;
    QList<automation::DrawingLine> lines;
    struct Text {
        QString text;
        automation::CadPoint insertion;
        int height;
    };
    QList<Text> texts;
    int updates = 0;
    int zoomExtentsCount = 0;
    QStringList calls; // "attach", "start", "visible", "document", "getpoint", "translate f>t", "line", "text", "update", "zoom"

    bool attach(automation::Attach mode) override
    {
        calls.append(QStringLiteral("attach"));
        if (running)
            return true;
        if (mode == automation::Attach::RunningOrStart && !cannotStart) {
            calls.append(QStringLiteral("start"));
            running = true;
            return true;
        }
        return fail(QStringLiteral("no CAD program"));
    }
    bool setVisible() override
    {
        calls.append(QStringLiteral("visible"));
        if (!running)
            return fail(QStringLiteral("not running"));
        visible = true;
        return true;
    }
    bool hasActiveDocument() override
    {
        calls.append(QStringLiteral("document"));
        return (running && document) || fail(QStringLiteral("no drawing"));
    }
    std::optional<automation::CadPoint> getPoint(const QString &prompt) override
    {
        calls.append(QStringLiteral("getpoint"));
        prompts.append(prompt);
        if (onGetPoint)
            onGetPoint(prompt);
        if (!running || !document) {
            fail(QStringLiteral("no drawing"));
            return std::nullopt;
        }
        std::optional<automation::CadPoint> answer;
        if (!picks.empty()) {
            answer = picks.front();
            picks.pop_front();
        }
        if (!answer)
            fail(QStringLiteral("cancelled"));
        return answer;
    }
    std::optional<automation::CadPoint> translateCoordinates(const automation::CadPoint &point,
                                                             automation::CoordinateSystem from,
                                                             automation::CoordinateSystem to) override
    {
        calls.append(QStringLiteral("translate %1>%2").arg(int(from)).arg(int(to)));
        if (!running || !document) {
            fail(QStringLiteral("no drawing"));
            return std::nullopt;
        }
        if (from == to)
            return point;
        return from == automation::CoordinateSystem::World ? ucs.toUser(point) : ucs.toWorld(point);
    }
    bool addLine(const automation::CadPoint &start, const automation::CadPoint &end) override
    {
        calls.append(QStringLiteral("line"));
        if (!running || !document || failAddLineAt == lines.size())
            return fail(QStringLiteral("addline failed"));
        lines.append(automation::DrawingLine{start, end});
        if (onAddLine)
            onAddLine();
        return true;
    }
    bool addText(const QString &text, const automation::CadPoint &insertion, int height) override
    {
        calls.append(QStringLiteral("text"));
        if (!running || !document || failAddTextAt == texts.size())
            return fail(QStringLiteral("addtext failed"));
        texts.append(Text{text, insertion, height});
        return true;
    }
    bool update() override
    {
        calls.append(QStringLiteral("update"));
        ++updates;
        return running || fail(QStringLiteral("not running"));
    }
    bool zoomExtents() override
    {
        calls.append(QStringLiteral("zoom"));
        ++zoomExtentsCount;
        return running || fail(QStringLiteral("not running"));
    }
    QString lastError() const override { return m_error; }

private:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }
    QString m_error;
};
