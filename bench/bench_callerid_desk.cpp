// From a number arriving on the caller-ID port to the desk on screen with the
// caller identified, in the reference host with the real module and the demo
// till: the line input on 127.0.0.1 takes the number, the till looks the
// consumer up, shows the notice, Enter opens the desk on the number and its
// consumer, the desk's start-up identifies her. Beside it, the fastest direct
// way to the same screen: the desk opened on the number and consumer at once.
// One call per repetition, 20 repetitions: median and worst (max).
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise (under a virtual
// display: QT_QPA_PLATFORM=xcb DISPLAY=:n).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/callerid/line_source.h"
#include "app/callerid/ui/till_caller_id.h"
#include "app/consumer/consumer_by_phone.h"
#include "app/till/till_window.h"
#include "schema/demo.h"
#include "support/demo_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNumber = "11987654321";

// The reference host with the demo till, built once.
struct Till {
    Till() {
        demo.qtHost.log = [](const std::string&) {};
        callerid::LineSettings line;
        line.port = 0;
        callerid::SourceTiming timing;
        timing.repeatWindowMs = 0;  // the same caller twenty times: twenty calls
        auto source = std::make_unique<callerid::LineCallerIdSource>(line, timing);
        lineSource = source.get();
        callerId = new app::TillCallerId(window, std::move(source), [this](const QString& digits) {
            return app::consumerByPhone(demo.db, schema::kDemoFilial, digits.toStdString());
        });
        callerId->start();
        window.show();
        active = activate();
        box.connectToHost(QHostAddress::LocalHost, lineSource->listeningPort());
        box.waitForConnected(5000);
    }

    bool activate() {
        if (QApplication::activeWindow() == &window) return true;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, 2000);
    }

    // Runs open() and answers the moment the desk is on screen with the
    // caller's name; the desk is then left with Esc.
    Clock::time_point untilIdentifiedDesk(const std::function<void()>& open) {
        Clock::time_point shown{};
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* desk = QApplication::activeModalWidget();
            if (!desk || !desk->isVisible()) return;
            auto* name = desk->findChild<QLabel*>(QStringLiteral("bldNmCons"));
            if (!name || !name->text().contains(QStringLiteral("Maria"))) return;
            shown = Clock::now();
            poll.stop();
            QTest::keyClick(desk, Qt::Key_Escape);
        });
        poll.start();
        open();
        return shown;
    }

    test_support::DemoHost demo{DESK_MODULE_FILE};
    app::TillWindow window{{"0001", "001", "0001", "demo"},
                           [this](const platform::VariantArray& params) {
                               return demo.openDesk(params);
                           }};
    callerid::LineCallerIdSource* lineSource = nullptr;
    app::TillCallerId* callerId = nullptr;
    QTcpSocket box;
    bool active = false;
};

Till* till = nullptr;

void setTime(benchmark::State& state, Clock::time_point from, Clock::time_point to) {
    if (to <= from) {
        state.SkipWithError("the identified desk was never seen");
        return;
    }
    state.SetIterationTime(std::chrono::duration<double>(to - from).count());
}

void BM_CallToIdentifiedDesk(benchmark::State& state) {
    app::CallPanel& panel = *till->callerId->panel();
    for (auto _ : state) {
        const Clock::time_point sent = Clock::now();
        till->box.write(QByteArray(kNumber) + "\n");
        till->box.flush();
        if (!QTest::qWaitFor([&] { return panel.noticeShown(); }, 10000)) {
            state.SkipWithError("no notice");
            break;
        }
        const Clock::time_point shown = till->untilIdentifiedDesk([&] {
            // Enter on the till window, which a window manager makes active
            // again after the desk; one that cannot be made active takes the
            // click on the notice instead.
            if (till->activate())
                QTest::keyClick(&till->window, Qt::Key_Return);
            else
                panel.noticeButton()->click();
        });
        setTime(state, sent, shown);
    }
}

void BM_DeskOpenedOnTheNumberAndConsumer(benchmark::State& state) {
    const app::PhoneMatch match = app::consumerByPhone(till->demo.db, schema::kDemoFilial, kNumber);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point shown = till->untilIdentifiedDesk([&] {
            till->window.openDeskOn(kNumber, QString::fromStdString(match.cdConsumidor));
        });
        setTime(state, start, shown);
    }
}

double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_CallToIdentifiedDesk)
    ->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", worst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskOpenedOnTheNumberAndConsumer)
    ->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", worst)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Till demo;
    till = &demo;
    std::cout << "till window active: " << (demo.active ? "yes (Enter)" : "no (click)") << std::endl;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    till = nullptr;
    return 0;
}
