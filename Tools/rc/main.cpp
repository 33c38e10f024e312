// nimbrel-rc: compiles a resource script into a resource file (-o) and/or a
// C++ source that embeds it (--embed).
//
//   nimbrel-rc [-I dir]... [-D NAME[=VALUE]]... input.rc [-o output.res]
//              [--embed output.cpp] [--depfile output.d]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "rc/CompileError.h"
#include "rc/EmbeddedSource.h"
#include "rc/ResourceScript.h"

namespace {

namespace fs = std::filesystem;

// An empty path means that output was not asked for; main tests for this before each write.
struct Arguments {
    nimbrel::rc::CompileOptions compile;
    fs::path output;
    fs::path embed;
    fs::path depfile;
};

// Returns 2 for a bad command line, while main returns 1 for a failed compile or write, so a build
// can tell them apart.
int Usage(const std::string& problem)
{
    std::cerr << "nimbrel-rc: " << problem << "\n"
              << "usage: nimbrel-rc [-I dir]... [-D NAME[=VALUE]]... input.rc [-o output.res] [--embed output.cpp] "
                 "[--depfile output.d]\n";
    return 2;
}

// Writes through a temporary file so that a failed run leaves no partial output.
bool WriteFile(const fs::path& path, const void* data, std::size_t size)
{
    // The temporary lies in the target's own folder, which keeps the rename within one file
    // system.
    const fs::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows can refuse for a file
        // still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.good())
            return false;
    }
    std::error_code error;
    // Replaces an existing target; the error_code form reports failure by value, where the other
    // overload would throw past main.
    fs::rename(temporary, path, error);
    return !error;
}

// Make's dependency syntax: blanks in names are escaped.
std::string Escaped(const fs::path& path)
{
    std::string out;
    for (char c : fs::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Each nullopt comes with *problem set, which main prints above the usage text.
std::optional<Arguments> Parse(int argc, char** argv, std::string* problem)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the value attached to a two-character option or else the next argument, stepping i
        // past it: -Iinc gives inc at once, -I inc reads inc from the next place. Attached values
        // reach it only for -I and -D, since -oout matches no branch and ends as an unknown
        // option.
        const auto value = [&](const std::string& option) -> std::optional<std::string> {
            if (argument.size() > option.size() && argument.compare(0, option.size(), option) == 0 && option.size() == 2)
                return argument.substr(2);
            if (argument != option)
                return std::nullopt;
            if (i + 1 >= argc) {
                *problem = option + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (argument.rfind("-I", 0) == 0) {
            const auto folder = value("-I");
            if (!folder)
                return std::nullopt;
            arguments.compile.includeDirs.emplace_back(*folder);
        } else if (argument.rfind("-D", 0) == 0) {
            const auto definition = value("-D");
            if (!definition)
                return std::nullopt;
            // Split at the first equals sign: A=B=C defines A as B=C, A= defines it as empty, and
            // plain A as 1.
            const auto equals = definition->find('=');
            if (equals == std::string::npos)
                arguments.compile.defines.emplace_back(*definition, "1");
            else
                arguments.compile.defines.emplace_back(definition->substr(0, equals), definition->substr(equals + 1));
        } else if (argument == "-o" || argument == "--embed" || argument == "--depfile") {
            // A repeated option replaces the earlier path, whereas -I and -D entries add up in
            // order.
            const auto path = value(argument);
            if (!path)
                return std::nullopt;
            (argument == "-o" ? arguments.output : argument == "--embed" ? arguments.embed : arguments.depfile) = *path;
        } else if (!argument.empty() && argument[0] == '-') {
            *problem = "unknown option " + argument;
            return std::nullopt;
        } else if (arguments.compile.script.empty()) {
            arguments.compile.script = argument;
        } else {
            *problem = "more than one input script";
            return std::nullopt;
        }
    }
    if (arguments.compile.script.empty()) {
        *problem = "no input script";
        return std::nullopt;
    }
    // A dependency file alone is not enough, since its rule would have no target.
    if (arguments.output.empty() && arguments.embed.empty()) {
        *problem = "nothing to write: give -o and/or --embed";
        return std::nullopt;
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string problem;
    const auto arguments = Parse(argc, argv, &problem);
    if (!arguments)
        return Usage(problem);
    nimbrel::rc::CompiledScript compiled;
    try {
        compiled = nimbrel::rc::CompileScript(arguments->compile);
    } catch (const nimbrel::rc::CompileError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    // The outputs are written one after another, so a later failure leaves those already written
    // in place.
    if (!arguments->output.empty() && !WriteFile(arguments->output, compiled.bytes.data(), compiled.bytes.size())) {
        std::cerr << arguments->output.string() << ": error: cannot write the file\n";
        return 1;
    }
    if (!arguments->embed.empty()) {
        const std::string source = nimbrel::rc::EmbeddedSource(compiled.bytes, arguments->compile.script.filename().string());
        if (!WriteFile(arguments->embed, source.data(), source.size())) {
            std::cerr << arguments->embed.string() << ": error: cannot write the file\n";
            return 1;
        }
    }
    if (!arguments->depfile.empty()) {
        std::string rule;
        // Both outputs become targets of one rule, as in /b/a.res /b/a.cpp: followed by one
        // continued line for each dependency.
        for (const fs::path& target : {arguments->output, arguments->embed}) {
            if (!target.empty())
                rule += (rule.empty() ? "" : " ") + Escaped(target);
        }
        rule += ":";
        for (const auto& dependency : compiled.dependencies)
            rule += " \\\n  " + Escaped(dependency);
        rule += "\n";
        if (!WriteFile(arguments->depfile, rule.data(), rule.size())) {
            std::cerr << arguments->depfile.string() << ": error: cannot write the file\n";
            return 1;
        }
    }
    return 0;
}
