#include <CLI/CLI.hpp>

#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Tavrinel, an auto-battler in a fantasy tavern"};
    std::string content = TAVRINEL_CONTENT_DIR;
    app.add_option("--content", content, "folder of the game's content");
    CLI11_PARSE(app, argc, argv);
    return 0;
}
