/*
 * Runs a mosquitto broker for one test as a child process, from a configuration file written into
 * a temporary folder, and drives it from the client side with mosquitto_pub and mosquitto_sub. The
 * constructor fixes the port, makes the TLS files and a password file when asked to, writes the
 * configuration and then calls start(), which returns only once the port accepts connections.
 * stop() drops the broker process; since the folder and the port stay, start() can bring it back
 * on the same port. clientArguments() gives every client the host, port, CA file and credentials
 * the broker was set up with, and subscribe() keeps each mosquitto_sub in the object.
 */
#pragma once

#include "ChildProcess.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace quenvaris::testing {

// A mosquitto broker of the test's own on a free loopback port, optionally with TLS (a CA and
// a server certificate for "localhost" made with openssl) and a password file; with
// mosquitto_pub and mosquitto_sub to talk to it from the other side.
class MosquittoBroker
{
public:
    struct Options
    {
        bool tls = false;
        QString user;     // with a password: anonymous clients are refused
        QString password;
    };

    // Default options: plain TCP, with anonymous clients allowed.
    MosquittoBroker() : MosquittoBroker(Options{}) {}
    explicit MosquittoBroker(const Options &options)
        : m_options(options)
    {
        // The port is taken first because the listener line, and every client's -p argument, name
        // it.
        m_port = freePort();
        // No message dropped for a client that reads slower than a flood comes in: the tests
        // count what the client makes of every message.
        QStringList config{QStringLiteral("listener %1 127.0.0.1").arg(m_port),
                           QStringLiteral("persistence false"),
                           QStringLiteral("max_queued_messages 0")};
        // Run as root, mosquitto would read its files as another user.
        const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
        // With an effective user id of 0 the line says root; otherwise it names $USER, or root
        // when that variable is unset.
        config << QStringLiteral("user ") + (::geteuid() == 0 ? QStringLiteral("root") : user);
        if (options.tls) {
            // The files are made in the temporary folder, where the three lines below point.
            makeCertificates();
            config << QStringLiteral("cafile ") + caFile()
                   << QStringLiteral("certfile ") + m_dir.file(QStringLiteral("server.crt"))
                   << QStringLiteral("keyfile ") + m_dir.file(QStringLiteral("server.key"));
        }
        if (!options.user.isEmpty()) {
            // -c creates the password file anew and -b takes the password from the command line; a
            // failure throws from run().
            run(QStringLiteral("mosquitto_passwd"),
                {QStringLiteral("-b"), QStringLiteral("-c"), m_dir.file(QStringLiteral("passwd")),
                 options.user, options.password});
            config << QStringLiteral("allow_anonymous false")
                   << QStringLiteral("password_file ") + m_dir.file(QStringLiteral("passwd"));
        } else {
            config << QStringLiteral("allow_anonymous true");
        }
        QFile file(m_dir.file(QStringLiteral("mosquitto.conf")));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the broker's configuration");
        // The lines are joined by newlines, with a final one so that the last option ends its line
        // too.
        file.write(config.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.close();
        start();
    }

    ~MosquittoBroker()
    {
        stop();
    }

    int port() const { return m_port; }
    QString caFile() const { return m_dir.file(QStringLiteral("ca.crt")); }

    void start()
    {
        m_broker = std::make_unique<ChildProcess>(
            QStringLiteral("/usr/sbin/mosquitto"),
            QStringList{QStringLiteral("-c"), m_dir.file(QStringLiteral("mosquitto.conf"))}, true);
        // Up to 10 s of TCP probes, each waiting 200 ms for the connection; a broker that has
        // already exited ends the loop at once, and the exception below carries its output.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
            if (probe.waitForConnected(200))
                return;
            if (!m_broker->running())
                break;
            QThread::msleep(20);
        }
        throw std::runtime_error("mosquitto did not come up: "
                                 + m_broker->output().toStdString());
    }

    // Resets the owned ChildProcess; the destructor goes through here too.
    void stop() { m_broker.reset(); }

    // mosquitto_pub -t topic -m message, with the broker's TLS and credentials.
    void publish(const QString &topic, const QString &message)
    {
        QStringList arguments = clientArguments();
        arguments << QStringLiteral("-t") << topic << QStringLiteral("-m") << message;
        run(QStringLiteral("mosquitto_pub"), arguments);
    }

    // Starts mosquitto_sub on the topic, printing "topic payload" lines (see received()).
    // Returns once its subscription is in place.
    ChildProcess *subscribe(const QString &topic)
    {
        // Each subscriber gets a probe topic of its own, numbered by how many subscribers came
        // before it: the third one probes "probe/2".
        const QString probe = QStringLiteral("probe/%1").arg(m_clients.size());
        QStringList arguments = clientArguments();
        arguments << QStringLiteral("-v") << QStringLiteral("-t") << topic << QStringLiteral("-t")
                  << probe;
        m_clients.push_back(
            std::make_unique<ChildProcess>(QStringLiteral("mosquitto_sub"), arguments, true));
        ChildProcess *subscriber = m_clients.back().get();
        QElapsedTimer clock;
        clock.start();
        // A probe published before the subscription was in place is lost: publish again.
        while (clock.elapsed() < 10000) {
            publish(probe, QStringLiteral("x"));
            // Any printed line counts as the subscription being in place; each round waits 200 ms
            // before publishing again, within 10 s in all.
            if (waitUntil([&] { return !subscriber->output().isEmpty(); }, 200))
                return subscriber;
        }
        throw std::runtime_error("mosquitto_sub did not subscribe");
    }

    // The lines that mosquitto_sub printed so far, without those of its probe.
    static QStringList received(ChildProcess *subscriber)
    {
        QStringList lines;
        for (const QString &line :
             QString::fromUtf8(subscriber->output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Drops the probe lines that subscribe() caused, which -v prints as "probe/N x".
            if (!line.startsWith(QLatin1String("probe/")))
                lines << line;
        }
        return lines;
    }

    QStringList clientArguments() const
    {
        // Under TLS the host is "localhost", the name the server certificate was made for, so the
        // client can check it against the CA file; otherwise the plain loopback address.
        QStringList arguments{QStringLiteral("-h"),
                              m_options.tls ? QStringLiteral("localhost")
                                            : QStringLiteral("127.0.0.1"),
                              QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-V"),
                              QStringLiteral("mqttv311")};
        if (m_options.tls)
            arguments << QStringLiteral("--cafile") << caFile();
        if (!m_options.user.isEmpty())
            arguments << QStringLiteral("-u") << m_options.user << QStringLiteral("-P")
                      << m_options.password;
        return arguments;
    }

    static int freePort()
    {
        QTcpServer server;
        // Port 0 lets the system pick one; the server closes when it goes out of scope, leaving
        // the port for mosquitto.
        if (!server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("no free port");
        return server.serverPort();
    }

private:
    void run(const QString &program, const QStringList &arguments)
    {
        ChildProcess process(program, arguments, true);
        // Waits up to 20 s; any exit code but 0 throws with the program's output, so a failed
        // helper stops the setup.
        if (process.wait(20000) != 0)
            throw std::runtime_error((program + QStringLiteral(" failed: ")).toStdString()
                                     + process.output().toStdString());
    }

    void makeCertificates()
    {
        const auto file = [this](const char *name) {
            return m_dir.file(QString::fromLatin1(name));
        };
        QFile extensions(file("server.ext"));
        if (!extensions.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the certificate extensions");
        // The extension file adds localhost as a subject alternative name, applied when the server
        // certificate is signed below.
        extensions.write("subjectAltName=DNS:localhost\n");
        extensions.close();
        const QString ec = QStringLiteral("ec");
        // A self-signed CA with a P-256 key, valid for two days, its key written without a pass
        // phrase.
        run(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), ec,
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), file("ca.key"),
             QStringLiteral("-out"), file("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=Quenvaris Test CA")});
        // The server's key and a signing request for the common name localhost.
        run(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-newkey"), ec, QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), file("server.key"), QStringLiteral("-out"),
             file("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
        // The CA signs the request; this needs the files of both calls above, so the order of the
        // three calls matters. -CAcreateserial writes a serial file for the CA.
        run(QStringLiteral("openssl"),
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             file("server.csr"), QStringLiteral("-CA"), file("ca.crt"), QStringLiteral("-CAkey"),
             file("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
             file("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), file("server.ext")});
    }

    Options m_options;
    TempDir m_dir;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_broker;
    // Subscribers live as long as the broker object, so the pointers that subscribe() returns stay
    // valid until it is destroyed.
    std::vector<std::unique_ptr<ChildProcess>> m_clients;
};

} // namespace quenvaris::testing
