#include "app/callerid/caller_id_settings.h"

#include <QSettings>
#include <limits>

#include "app/callerid/log.h"

namespace callerid {

namespace {

// Reads one key into `field` when the file has it, keeping the default else.
class GroupReader {
  public:
    explicit GroupReader(QSettings& settings) : m_settings(settings) {}

    void read(const char* key, QString& field) const {
        if (has(key)) field = value(key).toString();
    }
    void read(const char* key, QStringList& field) const {
        if (!has(key)) return;
        field.clear();
        for (const QString& item : value(key).toStringList())
            if (!item.trimmed().isEmpty()) field.append(item.trimmed());
    }
    template <typename Int>
    void read(const char* key, Int& field) const {
        if (!has(key)) return;
        bool ok = false;
        const qlonglong number = value(key).toLongLong(&ok);
        if (ok && number >= 0 && number <= std::numeric_limits<Int>::max())
            field = static_cast<Int>(number);
        else
            qCWarning(lcCallerId) << "callerId/" << key
                                  << "is no valid number; the default is kept";
    }

  private:
    bool has(const char* key) const { return m_settings.contains(QLatin1String(key)); }
    QVariant value(const char* key) const { return m_settings.value(QLatin1String(key)); }
    QSettings& m_settings;
};

CallerIdSettings::Kind kindNamed(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == u"modem") return CallerIdSettings::Kind::Modem;
    if (n == u"exchange") return CallerIdSettings::Kind::Exchange;
    if (n == u"line") return CallerIdSettings::Kind::Line;
    if (!n.isEmpty() && n != u"none")
        qCWarning(lcCallerId).noquote() << "unknown caller-ID source" << name << "- none is used";
    return CallerIdSettings::Kind::None;
}

}  // namespace

CallerIdSettings CallerIdSettings::load(QSettings& settings) {
    CallerIdSettings s;
    settings.beginGroup(QStringLiteral("callerId"));
    const GroupReader r(settings);
    QString text;
    r.read("source", text);
    s.kind = kindNamed(text);

    r.read("retryInitialMs", s.timing.retryInitialMs);
    r.read("retryMaxMs", s.timing.retryMaxMs);
    r.read("repeatWindowMs", s.timing.repeatWindowMs);
    r.read("timeoutMs", s.timing.timeoutMs);

    r.read("modemPort", s.modem.port);
    r.read("modemBaudRate", s.modem.baudRate);
    r.read("modemInit", s.modem.init);
    r.read("modemPattern", s.modem.pattern);
    r.read("modemResetPattern", s.modem.resetPattern);
    r.read("modemCheckIntervalMs", s.modem.checkIntervalMs);
    r.read("modemResetSettleMs", s.modem.resetSettleMs);

    r.read("exchangeHost", s.exchange.host);
    r.read("exchangePort", s.exchange.port);
    r.read("exchangeUsername", s.exchange.username);
    r.read("exchangeSecretFile", s.exchange.secretFile);
    r.read("exchangeEvents", s.exchange.events);
    r.read("exchangeNumberField", s.exchange.numberField);
    r.read("exchangeChannelStates", s.exchange.channelStates);
    r.read("exchangeContexts", s.exchange.contexts);
    r.read("exchangeKeepAliveMs", s.exchange.keepAliveMs);
    if (settings.contains(QStringLiteral("exchangeSecret")))
        qCWarning(lcCallerId) << "callerId/exchangeSecret is not read: a secret does not belong in "
                                 "the settings file; name a private file in exchangeSecretFile";

    text.clear();
    r.read("lineMode", text);
    if (text.compare(QStringLiteral("connect"), Qt::CaseInsensitive) == 0)
        s.line.mode = LineSettings::Mode::Connect;
    r.read("lineHost", s.line.host);
    r.read("linePort", s.line.port);
    r.read("linePattern", s.line.pattern);
    settings.endGroup();
    return s;
}

std::unique_ptr<CallerIdSource> createCallerIdSource(const CallerIdSettings& settings) {
    switch (settings.kind) {
        case CallerIdSettings::Kind::Modem:
            return std::make_unique<ModemCallerIdSource>(settings.modem, settings.timing);
        case CallerIdSettings::Kind::Exchange:
            return std::make_unique<ExchangeCallerIdSource>(settings.exchange, settings.timing);
        case CallerIdSettings::Kind::Line:
            return std::make_unique<LineCallerIdSource>(settings.line, settings.timing);
        case CallerIdSettings::Kind::None:
            break;
    }
    return nullptr;
}

}  // namespace callerid
