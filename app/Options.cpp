/*
 * Turns the command line into an Options value in one pass from left to right, throwing an
 * OptionError at the first argument it can't accept. Each argument is first split into a name and
 * an optional inline value; the branch for that name then pulls its value through small helpers
 * that also report what is missing or surplus. A repeated option overwrites the earlier one,
 * except --set and --state, which add to their lists in the order given.
 */
#include "app/Options.h"
#include "engine/core/NumberText.h"

#include <charconv>

namespace fl::app {

namespace {
// Both bounds are included and the whole text must be the number: "60x", "+60", " 60" and an empty
// text are refused, as is a number too large for long.
long parseWhole(const std::string& option, const std::string& text, long min, long max) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        throw OptionError{option + ": expected a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", found \"" + text + "\""};
    return v;
}

// Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". An empty value is
// accepted, an empty name is not.
std::pair<std::string, std::string> parseAssignment(const std::string& option, const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw OptionError{option + ": expected NAME=VALUE, found \"" + text + "\""};
    return {text.substr(0, eq), text.substr(eq + 1)};
}
// A decimal number from lo to hi, nothing after it.
float parseShare(const std::string& option, const std::string& text, double lo, double hi) {
    // The range test is written as a negated "inside", so a NaN, which fails every comparison, is
    // refused as well. In the message the bounds are cut to four characters: 0.25 is printed as
    // "0.25" and 1 as "1.00".
    const std::optional<double> parsed = parseNumber(text);
    const double v = parsed.value_or(0);
    if (!parsed || !(v >= lo && v <= hi))
        throw OptionError{option + ": expected a number from " + std::to_string(lo).substr(0, 4) + " to " +
                          std::to_string(hi).substr(0, 4) + " or auto, found \"" + text + "\""};
    return static_cast<float>(v);
}
}  // namespace

std::string usage() {
    // The ranges and defaults named in this text are written by hand; a changed limit in
    // parseOptions needs the same change here.
    return "usage: fletcher [options]\n"
           "  --headless            run without window or audio device, as fast as possible\n"
           "  --fps N               frames per second of game time (default 60 headless;\n"
           "                        windowed: each frame covers exactly 1/N s, for replays)\n"
           "  --fps-cap N           windowed: at most N frames per second\n"
           "  --render-scale S|auto\n"
           "                        windowed: draw the 3D view at S (0.25 to 1) of the screen's size, or\n"
           "                        let it follow the frame budget (auto, at least 360 lines); screen\n"
           "                        images stay sharp\n"
           "  --screen WxH          screen size in pixels (default 1280x720)\n"
           "  --fullscreen, --windowed\n"
           "                        window mode for this run (F11 switches it while playing)\n"
           "  --scene NAME          start in this scene instead of the first of the build list\n"
           "  --save PATH           saved progress file (:memory: keeps nothing)\n"
           "  --set KEY=VALUE       a saved value before the first scene (integer if it parses as one)\n"
           "  --state Class.field=VALUE  a run-state field before the first scene\n"
           "  --input FILE          scripted pointer events\n"
           "  --frames N            stop after N frames\n"
           "  --dump FILE           write the state as JSON when the run ends\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --audio-wav FILE      record the sound mix to a WAV file\n"
           "  --autoplay[=miss]     let the built-in player shoot\n"
           "  --no-ads              never show the house advert card\n"
           "  --privacy-url URL     the privacy page the game opens (http, https or file)\n"
           "  --record FILE         write every pointer event and key of the run, to replay with --input\n"
           "  --data DIR            the game's data folder (default: beside the program, or $FLETCHER_DATA)\n"
           "  --version, -V         print the version and stop\n"
           "  --help, -h            print this list and stop\n"
           "  --                    end of the options (the game takes no other arguments)\n";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Anything after the marker is an error, so stopping the loop here loses nothing.
        if (arg == "--") {
            if (i + 1 < args.size()) throw OptionError{"unexpected argument \"" + args[i + 1] + "\" after --"};
            break;
        }
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            // Splits at the first '=' only: "--save=a=b" gives the option --save and the value
            // "a=b", and "--set=KEY=VALUE" passes KEY=VALUE on to parseAssignment.
            if (eq != std::string::npos && arg != "--set" && arg != "--state") {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Takes the inline value if there is one, otherwise the following argument, moving i past
        // it so that the loop does not read it again as an option. That argument is taken whatever
        // it looks like: "--save --headless" names a file "--headless". Call it once per option,
        // since a second call would consume another argument.
        auto next = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw OptionError{arg + ": missing value"};
            return args[++i];
        };
        // A file or scene name: an empty one is a mistake, not "the default".
        auto nextName = [&]() -> std::string {
            std::string v = next();
            if (v.empty()) throw OptionError{arg + ": expected a name, found nothing"};
            return v;
        };
        // Returns true so that a switch can be checked and assigned in one expression;
        // "--headless=1" is refused.
        auto flag = [&]() {
            if (inlineValue) throw OptionError{arg + ": takes no value, found \"" + value + "\""};
            return true;
        };
        if (arg == "--headless") o.headless = flag();
        else if (arg == "--fullscreen") o.fullscreen = o.fullscreenGiven = flag();
        else if (arg == "--windowed") {
            // The last of --fullscreen and --windowed wins, and fullscreenGiven records that the
            // command line chose, which the value false alone could not show.
            o.fullscreen = !flag();
            o.fullscreenGiven = true;
        }
        else if (arg == "--fps") {
            o.fps = static_cast<int>(parseWhole(arg, next(), 1, 1000));
            o.fpsGiven = true;
        }
        else if (arg == "--fps-cap") o.fpsCap = static_cast<int>(parseWhole(arg, next(), 1, 1000));
        else if (arg == "--render-scale") {
            const std::string s = next();
            o.renderScaleGiven = true;
            // Set again each time, so a later "--render-scale 0.5" undoes an earlier "auto". With
            // auto, renderScale keeps the value it had.
            o.renderScaleAuto = s == "auto";
            if (!o.renderScaleAuto) o.renderScale = parseShare(arg, s, 0.25, 1);
        }
        else if (arg == "--screen") {
            const std::string s = next();
            // "1280x720" splits into 1280 and 720. A second x, as in "1280x720x2", stays in the
            // height's text and is refused there as not a whole number.
            const size_t x = s.find('x');
            if (x == std::string::npos) throw OptionError{"--screen: expected WxH, found \"" + s + "\""};
            o.screenWidth = static_cast<int>(parseWhole("--screen", s.substr(0, x), 1, 16384));
            o.screenHeight = static_cast<int>(parseWhole("--screen", s.substr(x + 1), 1, 16384));
            o.screenGiven = true;
        } else if (arg == "--scene") o.scene = nextName();
        else if (arg == "--save") o.save = nextName();
        else if (arg == "--set") o.saved.push_back(parseAssignment(arg, next()));
        else if (arg == "--state") o.state.push_back(parseAssignment(arg, next()));
        else if (arg == "--input") o.input = nextName();
        else if (arg == "--frames") o.frames = parseWhole(arg, next(), 0, 1000000000L);
        else if (arg == "--dump") o.dump = nextName();
        else if (arg == "--screenshot") o.screenshot = nextName();
        else if (arg == "--audio-wav") o.audioWav = nextName();
        else if (arg == "--autoplay") {
            // Does not call next, because the value is optional: "--autoplay miss" turns the
            // player on and then fails on "miss" as an unknown option. An inline but empty value,
            // "--autoplay=", is refused by the test below.
            o.autoplay = inlineValue ? value : "on";
            if (o.autoplay != "on" && o.autoplay != "miss")
                throw OptionError{"--autoplay: expected nothing or =miss, found \"" + o.autoplay + "\""};
        } else if (arg == "--no-ads") o.noAds = flag();
        else if (arg == "--privacy-url") o.privacyUrl = nextName();
        else if (arg == "--help" || arg == "-h") o.help = flag();
        else if (arg == "--version" || arg == "-V") o.version = flag();
        else if (arg == "--data") o.data = nextName();
        else if (arg == "--record") o.record = nextName();
        else throw OptionError{"unknown option \"" + args[i] + "\""};
    }
    return o;
}

}  // namespace fl::app
