#include "app/till/options.h"

#include <QCommandLineParser>
#include <cstdio>
#include <string>

#include "platform/db/database.h"

namespace app {

std::optional<HostOptions> parseOptions(const QStringList& arguments, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reference host of the delivery order desk: a till window that loads the desk "
        "module (libped04700.so) and opens it.");
    // "-word" is one option, never a cluster of letters that would spell out
    // a password typed there in an error message.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settings("settings", "Settings file to use (created on first start).",
                                      "FILE");
    const QCommandLineOption folder(
        "program-folder", "Folder of the till files (PARAMETROSQOR.CDS, Dados/Cadastros).", "DIR");
    const QCommandLineOption module("module", "Path of the desk module to load.", "FILE");
    const QCommandLineOption open("open", "Open the desk at once with the host parameters below.");
    const QCommandLineOption quit("quit-after-desk", "End the program when the desk returns.");
    const QCommandLineOption order("order", "Host parameter 0: order number (NRVENDAREST).", "NR");
    const QCommandLineOption phone("phone", "Host parameter 1: telephone number.", "PHONE");
    const QCommandLineOption description(
        "description", "Host parameter 2: order description (DSCOMANDA).", "TEXT");
    const QCommandLineOption tab("tab", "Host parameter 3: tab number (NRCOMANDA).", "NR");
    const QCommandLineOption consumer("consumer", "Host parameter 4: consumer code.", "CODE");
    // A delivery desk records its orders as deliveries ("DLV_") unless the
    // attendant chooses scheduled orders.
    const QCommandLineOption kind(
        "kind", "Host parameter 5: order kind (D = delivery, the default; E = scheduled orders).",
        "KIND", QStringLiteral("D"));
    parser.addOptions(
        {settings, folder, module, open, quit, order, phone, description, tab, consumer, kind});

    if (!parser.parse(arguments)) {
        // The parser quotes what it refused, which may be a URL with its password
        // or the password itself typed in the wrong place.
        std::string error = platform::db::redactSecrets(parser.errorText().toStdString());
        if (!parser.unknownOptionNames().isEmpty()) {
            error = "unknown option";
            for (const QString& name : parser.unknownOptionNames()) {
                const auto s = platform::db::shownArgument(name.toStdString());
                error += s ? " '" + *s + "'" : std::string(" (not shown)");
            }
        }
        std::fprintf(stderr, "desk-host: %s\nTry desk-host --help.\n", error.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet("help")) {
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("desk-host"));
        std::fputs(qPrintable(help), stdout);
        exitCode = 0;
        return std::nullopt;
    }
    if (parser.isSet("version")) {
        std::printf("desk-host %s\n", qPrintable(QCoreApplication::applicationVersion()));
        exitCode = 0;
        return std::nullopt;
    }
    HostOptions options;
    options.settingsFile = parser.value(settings);
    options.programFolder = parser.value(folder);
    options.modulePath = parser.value(module);
    options.openAtOnce = parser.isSet(open);
    options.quitAfterDesk = parser.isSet(quit);
    const QCommandLineOption* paramOptions[6] = {&order, &phone,    &description,
                                                 &tab,   &consumer, &kind};
    for (size_t i = 0; i < 6; ++i) options.params[i] = parser.value(*paramOptions[i]);
    exitCode = 0;
    return options;
}

}  // namespace app
