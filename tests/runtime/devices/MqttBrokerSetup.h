/*
 * Builds, for one test, a mosquitto broker and MQTT devices pointed at it, with helpers that wait
 * for a device to subscribe, to report a status text or to show a value on an item. The secret
 * folder is moved to a temporary folder while the setup lives, and it is reset on destruction
 * after every device made through make() is freed.
 */
#pragma once

#include "MosquittoBroker.h"

#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/devices/SecretStore.h"
#include "runtime/opc/Groups.h"

#include "support/FakeRunContext.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace quenvaris::testing {

using runtime::kQualityGood;
using runtime::setSecretFolderForTests;
using runtime::TMyOPCItem;
using runtime::tsuscribed;
using MqttDevice = runtime::TMyMQTTDevice;

// True when any report the engine got has exactly this text.
inline bool said(const FakeRunContext &engine, const QString &text)
{
    for (const auto &report : engine.reports) {
        if (report.text == text)
            return true;
    }
    return false;
}

// A device on a broker of the test's own with its topics as items, the named ones active.
struct BrokerSetup
{
    FakeRunContext engine;
    TempDir secrets;
    std::unique_ptr<MosquittoBroker> broker;
    MqttDevice *device = nullptr;

    explicit BrokerSetup(const QStringList &topics,
                         const QStringList &active = {},
                         MosquittoBroker::Options options = {},
                         const char *name = "Mqtt1")
    {
        // The secret folder is set before the broker and the device are created.
        setSecretFolderForTests(secrets.path());
        broker = std::make_unique<MosquittoBroker>(options);
        device = make(name, topics, active);
    }
    ~BrokerSetup()
    {
        // On a failed test, every report the engine got is printed, each cut to 200 characters, to
        // help read the failure.
        if (::testing::Test::HasFailure()) {
            for (const auto &report : engine.reports)
                std::cerr << "  " << report.name.toStdString() << ": "
                          << report.text.left(200).toStdString() << "\n";
        }
        // Devices are freed in the destructor body while the broker still runs; members such as
        // the broker go only afterwards.
        for (MqttDevice *d : devices)
            d->free();
        setSecretFolderForTests({});
    }

    MqttDevice *make(const char *name, const QStringList &topics, const QStringList &active)
    {
        auto *d = quenvaris::platform::createComponent<MqttDevice>(nullptr);
        d->setName(QString::fromLatin1(name));
        d->SetBrokerHostName(QStringLiteral("127.0.0.1"));
        d->SetBrokerPort(broker->port());
        d->SetUpdateRate(20);
        d->SetTopics(topics);
        // Items are built from the topics first, so the activation below finds them by topic.
        d->WizardBuildOPCMap();
        for (const QString &topic : active)
            item(d, topic)->SetActive(true);
        devices.push_back(d);
        return d;
    }

    static TMyOPCItem *item(MqttDevice *d, const QString &id)
    {
        // Items sit in the device's first group.
        return d->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(id);
    }
    TMyOPCItem *item(const QString &id) const { return item(device, id); }

    bool subscribed(MqttDevice *d, int line, int timeoutMs = 5000)
    {
        return waitUntil([&] { return d->topicState(line).Status == tsuscribed; }, timeoutMs);
    }
    // Until the device has said the status text.
    bool hears(const QString &text, int timeoutMs = 5000)
    {
        return waitUntil([&] { return said(engine, text); }, timeoutMs);
    }
    bool shows(const QString &id, const QString &text, int timeoutMs = 5000)
    {
        // Both the quality and the text must match within the time.
        return waitUntil(
            [&] { return item(id)->Quality() == kQualityGood && item(id)->ValueStr() == text; },
            timeoutMs);
    }

    std::vector<MqttDevice *> devices;
};

} // namespace quenvaris::testing
