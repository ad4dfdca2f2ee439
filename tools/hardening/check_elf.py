#!/usr/bin/env python3
"""Checks that an ELF executable was built hardened: position-independent,
full RELRO with immediate binding, with the stack protector and fortified
libc calls. Prints one line per missing property and exits 1 when any is
missing; reads the file's headers itself (no binutils needed).

    check_elf.py PROGRAM...
"""

import struct
import sys

PT_DYNAMIC = 2
PT_GNU_RELRO = 0x6474E552
ET_DYN = 3
DT_NULL, DT_FLAGS, DT_FLAGS_1, DT_BIND_NOW = 0, 30, 0x6FFFFFFB, 24
DF_BIND_NOW = 0x8
DF_1_NOW, DF_1_PIE = 0x1, 0x08000000
SHT_DYNSYM = 11


class ElfError(Exception):
    pass


def read_elf(path):
    """The facts the check needs: type, segments, dynamic entries and the
    names of the dynamic symbols."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:4] != b"\x7fELF":
        raise ElfError("not an ELF file")
    if data[4] != 2 or data[5] != 1:
        raise ElfError("not a 64-bit little-endian ELF file")
    (e_type, _machine, _version, _entry, e_phoff, e_shoff, _flags, _ehsize, e_phentsize, e_phnum,
     e_shentsize, e_shnum, _shstrndx) = struct.unpack_from("<HHIQQQIHHHHHH", data, 16)

    segments = []
    for i in range(e_phnum):
        p_type, _pflags, p_offset, _vaddr, _paddr, p_filesz, _memsz, _align = struct.unpack_from(
            "<IIQQQQQQ", data, e_phoff + i * e_phentsize)
        segments.append((p_type, p_offset, p_filesz))

    dynamic = {}
    for p_type, offset, size in segments:
        if p_type != PT_DYNAMIC:
            continue
        for at in range(offset, offset + size, 16):
            tag, value = struct.unpack_from("<qQ", data, at)
            if tag == DT_NULL:
                break
            dynamic[tag] = dynamic.get(tag, 0) | value if tag in (DT_FLAGS, DT_FLAGS_1) else value

    symbols = set()
    sections = [struct.unpack_from("<IIQQQQIIQQ", data, e_shoff + i * e_shentsize) for i in range(e_shnum)]
    for _name, sh_type, _f, _addr, sh_offset, sh_size, sh_link, _info, _align, sh_entsize in sections:
        if sh_type != SHT_DYNSYM or not sh_entsize:
            continue
        str_offset, str_size = sections[sh_link][4], sections[sh_link][5]
        strings = data[str_offset:str_offset + str_size]
        for at in range(sh_offset, sh_offset + sh_size, sh_entsize):
            st_name = struct.unpack_from("<I", data, at)[0]
            end = strings.find(b"\0", st_name)
            symbols.add(strings[st_name:end].decode("ascii", "replace"))
    return e_type, [s[0] for s in segments], dynamic, symbols


def missing(path):
    """The hardening properties the program lacks, as short sentences."""
    e_type, segments, dynamic, symbols = read_elf(path)
    flags, flags_1 = dynamic.get(DT_FLAGS, 0), dynamic.get(DT_FLAGS_1, 0)
    out = []
    if e_type != ET_DYN or not flags_1 & DF_1_PIE:
        out.append("not a position-independent executable (-pie)")
    if PT_GNU_RELRO not in segments:
        out.append("no RELRO segment (-z relro)")
    if not (flags & DF_BIND_NOW or flags_1 & DF_1_NOW or DT_BIND_NOW in dynamic):
        out.append("symbols bound lazily, not at start-up (-z now)")
    if "__stack_chk_fail" not in symbols:
        out.append("no stack protector (-fstack-protector-strong)")
    if not any(s.startswith("__") and s.endswith("_chk") and s != "__stack_chk_fail" for s in symbols):
        out.append("no fortified libc calls (-D_FORTIFY_SOURCE)")
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    status = 0
    for path in argv[1:]:
        try:
            lacks = missing(path)
        except (OSError, ElfError, struct.error) as e:
            print(f"{path}: cannot be read: {e}")
            status = 1
            continue
        for what in lacks:
            print(f"{path}: {what}")
        if lacks:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
