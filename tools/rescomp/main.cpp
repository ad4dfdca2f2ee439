// rescomp: compiles an XML resource source into a resource file and the C++
// header of its ids, or dumps a resource file as text.
//
//   rescomp -o OUT.res [--ids OUT.h] [--depfile OUT.d] SOURCE.xml
//   rescomp --dump FILE.res
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "CompileError.h"
#include "ResourceCompiler.h"
#include "ResourceDumper.h"
#include "ResourceTables.h"

namespace {

// Status 2 marks a bad command line, apart from 1 for a failed run and 3 for a table fault.
int usage() {
  std::fprintf(stderr,
               "usage: rescomp -o OUT.res [--ids OUT.h] [--depfile OUT.d] SOURCE.xml\n"
               "       rescomp --dump FILE.res\n");
  return 2;
}

// Leaves out untouched when the file cannot be opened. Binary mode keeps every byte as stored.
bool readAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Writes through a temporary file and a rename, so that a failed run never
// leaves a half-written output. With keepSame an unchanged file is not
// touched (a header that did not change rebuilds nothing).
bool writeFile(const std::string& path, const std::string& data, bool keepSame) {
  std::string old;
  if (keepSame && readAll(path, old) && old == data) return true;
  // The process id keeps parallel runs apart, and staying in the target's directory keeps the
  // rename within one file system.
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Buffered data may fail only when it is pushed out, so this must be checked before the rename
    // replaces the old file.
    if (!out.flush()) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::string depfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the arguments are read, since both modes depend on the tables.
  std::string tableFault = rescomp::checkTables();
  if (!tableFault.empty()) {
    std::fprintf(stderr, "rescomp: internal table fault: %s\n", tableFault.c_str());
    return 3;
  }
  std::string output, ids, depfile, source, dumpPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value, so the loop does not see it again. The next argument is taken
    // whatever it looks like: "-o --ids" names the output "--ids".
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "-o") {
      if (!value(output)) return usage();
    } else if (a == "--ids") {
      if (!value(ids)) return usage();
    } else if (a == "--depfile") {
      if (!value(depfile)) return usage();
    } else if (a == "--dump") {
      if (!value(dumpPath)) return usage();
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (source.empty()) {
      source = a;
    } else {
      return usage();
    }
  }

  // Dumping excludes a source and an output.
  if (!dumpPath.empty()) {
    if (!source.empty() || !output.empty()) return usage();
    std::string file;
    if (!readAll(dumpPath, file)) {
      std::fprintf(stderr, "rescomp: cannot read %s\n", dumpPath.c_str());
      return 1;
    }
    std::string text;
    bool ok = rescomp::ResourceDumper::dump(file, text);
    // Printed even for a damaged file, because the text then ends with the place of the damage.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!ok) std::fprintf(stderr, "rescomp: %s is damaged\n", dumpPath.c_str());
    return ok ? 0 : 1;
  }

  if (source.empty() || output.empty()) return usage();
  try {
    // Compiles fully in memory first, so a CompileError leaves existing outputs as they were.
    rescomp::CompileOutput out = rescomp::ResourceCompiler::compile(source);
    // Rewritten even when unchanged, so its file time moves past that of the source.
    if (!writeFile(output, out.resourceFile, false)) {
      std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
      return 1;
    }
    if (!ids.empty() && !writeFile(ids, out.idsHeader, true)) {
      std::fprintf(stderr, "rescomp: cannot write %s\n", ids.c_str());
      return 1;
    }
    if (!depfile.empty()) {
      // One rule, with the resource file as target and each input on its own continued line.
      std::string d = depfileEscape(output) + ":";
      for (const std::string& in : out.inputs) d += " \\\n  " + depfileEscape(in);
      d += "\n";
      if (!writeFile(depfile, d, true)) {
        std::fprintf(stderr, "rescomp: cannot write %s\n", depfile.c_str());
        return 1;
      }
    }
  } catch (const rescomp::CompileError& e) {
    std::fprintf(stderr, "%s\n", e.describe().c_str());
    return 1;
  }
  return 0;
}
