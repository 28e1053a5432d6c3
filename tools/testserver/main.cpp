/*
 * Parses the command line, builds the chat server and, if asked, a demo script, then serves either
 * the bot API endpoint or the chat protocol on the given port until the Qt event loop returns.
 * Exit codes are 0 for help, 2 for arguments that fail to parse and 1 when the port cannot be
 * bound. The server and script outlive both serve functions, since they live in main's frame for
 * the whole event loop.
 */
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "api_server.h"
#include "arguments.h"
#include "demo_script.h"
#include "server.h"

namespace {

// The bot API's endpoint, beside the same chat server and demo as the chat protocols.
int serveChatApi(testserver::Server& server, const testserver::Arguments& args) {
    testserver::ApiServer api(server, args.api);
    // ApiServer::listen reports success with an empty string and failure with an error text.
    if (const std::string error = api.listen(static_cast<quint16>(args.port)); !error.empty()) {
        std::fprintf(stderr, "morva-testserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("morva-testserver: listening on %s\n", api.url().c_str());
    // Flushed so that a process reading stdout through a pipe sees the listening line before the
    // event loop blocks.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int serveChat(testserver::Server& server, int port) {
    if (!server.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "morva-testserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("morva-testserver: listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<testserver::Arguments> args = testserver::ParseArguments(argc, argv);
    if (!args || args->help) {
        // Help is a normal exit on stdout; a parse failure prints the usage to stderr.
        std::fputs(testserver::Usage, args ? stdout : stderr);
        return args ? 0 : 2;
    }
    QCoreApplication app(argc, argv);
    testserver::Server server(args->options);
    // Before any connection is taken, so that the demo's members are the channel's first.
    std::unique_ptr<testserver::DemoScript> script;
    // The script is held in main so that it lives as long as the event loop runs.
    if (args->demo) script = std::make_unique<testserver::DemoScript>(server, args->pace);
    return args->chatApi ? serveChatApi(server, *args) : serveChat(server, args->port);
}
