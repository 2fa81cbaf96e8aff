// The boards' transports against real peers, side by side in one run:
// - a read round of 20 replying items of a serial board at 9600 baud (960 characters a second
//   on the line), as a fraction of what the line could carry in that time;
// - item reads a second of the Yun transport against a loopback HTTP board, beside libcurl's
//   own loop of the same requests on one kept-alive connection.
#include "runtime/arduino/MySerialArduino.h"
#include "runtime/arduino/Yun.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "support/BoardSimulator.h"
#include "support/FakeRunContext.h"
#include "support/HttpBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

constexpr int kLineRate = 960; // characters a second at 9600 baud, 8N1
constexpr int kItems = 20;
constexpr int kRounds = 5;
constexpr int kRequests = 3000;

// Sorts its own copy and takes the element at index size/2, so five rounds give the third
// smallest; an even count gives the upper of the two middle values, and an empty vector must not
// be passed.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void benchSerialRound()
{
    QTemporaryDir folder;
    qtest::PtyPair pair(folder.path());
    if (!pair.start()) {
        std::printf("serial round: socat could not make the pty pair\n");
        return;
    }
    qtest::BoardSimulator board(pair.boardPath());
    board.start();
    board.setLineRate(kLineRate);

    auto *device = platform::createComponent<TMySerialArduino>(nullptr);
    device->SetPort(pair.hostPath());
    device->SetUpdateRate(0);
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    qint64 lineChars = 0;
    for (int i = 0; i < kItems; ++i) {
        const QByteArray id = "sensor" + QByteArray::number(i);
        const QByteArray value = QByteArray::number(1000 + i * 37) + ".25";
        board.setValue(id, value);
        group->OPCItems()->AddItem(QString::fromLatin1(id));
        // Each item costs its id, the command CR, a 7-character value and CR LF: sensor0 to
        // sensor9 take 17 characters, sensor10 to sensor19 take 18, 350 in all.
        lineChars += id.size() + 1 + value.size() + 2; // command CR, reply CR LF
    }
    int fanOuts = 0;
    // Only a change list carrying all 20 items counts, so fanOuts tells how many rounds were
    // handed on whole.
    device->GetOPCServer()->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &list) {
        if (list.Count() == kItems)
            ++fanOuts;
    });
    device->SetActive(true);

    std::vector<double> fractions;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        device->OnTimer();
        // Polls every 200 µs until the round ends, so the figure is wall time including the wait
        // on the simulated line.
        while (device->isRoundRunning())
            QThread::usleep(200);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // Pending events run after the clock is read, keeping their cost out of the round's
        // figure.
        QCoreApplication::processEvents();
        // Characters the line could carry in that time over the time taken: 350 characters need
        // 350/960 ≈ 0.365 s, so a round of 0.40 s gives about 0.91.
        fractions.push_back(double(lineChars) / kLineRate / seconds);
    }
    std::printf("serial round, %d replying items at 9600 baud: %lld line characters, "
                "%.3f of the line rate (median of %d rounds; best %.3f; aim >= 0.9); "
                "%d rounds handed on\n",
                kItems, lineChars, median(fractions), kRounds,
                *std::max_element(fractions.begin(), fractions.end()), fanOuts);
    device->free();
}

// Returning the full byte count tells libcurl the data was taken; any other count would end the
// transfer with an error.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

double curlLoop(const QByteArray &url)
{
    CURL *curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    // An empty proxy string makes libcurl skip any proxy set in the environment, so requests go
    // straight to the loopback server.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    QElapsedTimer clock;
    clock.start();
    // The one handle is reused for every request, which lets libcurl keep the connection alive;
    // each request's result code is ignored.
    for (int i = 0; i < kRequests; ++i)
        curl_easy_perform(curl);
    // Requests per second: 3000 requests in 0.5 s give 6000.
    const double rate = kRequests / (double(clock.nsecsElapsed()) / 1e9);
    curl_easy_cleanup(curl);
    return rate;
}

double transportLoop(TZELArduinoYun &yun, TMyOPCItem *item)
{
    QElapsedTimer clock;
    clock.start();
    // The same 3000 reads through the transport; each read's result is not checked, only the
    // item's final value and quality are printed.
    for (int i = 0; i < kRequests; ++i)
        yun.ReadOPCItemValue(item);
    return kRequests / (double(clock.nsecsElapsed()) / 1e9);
}

void benchYunReads()
{
    qtest::HttpBoard http;
    if (!http.start()) {
        std::printf("yun reads: no loopback server\n");
        return;
    }
    http.setJson("/arduino/temp", R"({"V":21.5})");
    TZELArduinoYun yun;
    yun.SetServer(QStringLiteral("127.0.0.1"));
    yun.SetPort(QString::number(http.port()));
    TMyOPCItem item;
    item.SetItemID(QStringLiteral("temp"));
    item.SetCanonicalDatatype(platform::vt::R8);
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(http.port()) + "/arduino/temp";

    // Alternating runs, so that neither side has the warmer machine.
    std::vector<double> ours, curls;
    // Three runs each, so the median is the second fastest of each side.
    for (int run = 0; run < 3; ++run) {
        curls.push_back(curlLoop(url));
        ours.push_back(transportLoop(yun, &item));
    }
    const double ourRate = median(ours);
    const double curlRate = median(curls);
    std::printf("yun reads: %.0f reads/s through the transport, %.0f requests/s in curl's own "
                "loop: curl is %.2fx as fast (aim <= 1.2x); item %s quality %d\n",
                ourRate, curlRate, curlRate / ourRate, qPrintable(item.ValueStr()),
                item.Quality());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Lives until main returns, spanning both benchmarks.
    qtest::FakeRunContext engine;
    benchSerialRound();
    benchYunReads();
    return 0;
}
