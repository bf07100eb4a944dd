"""Reads a Debian copyright file with python3-debian's strict machine-readable parser and checks
that our files are under the MIT license and that every library the programs link has its
license named.
    copyright_check.py COPYRIGHT"""
import sys

from debian import copyright

LINKED = {"Qt 6": "LGPL-3", "libpng": "libpng", "zlib": "Zlib", "libjpeg-turbo": "IJG",
          "giflib": "MIT", "libwebp": "BSD-3-clause"}

with open(sys.argv[1], encoding="utf-8") as f:
    document = copyright.Copyright(f, strict=True)
ours = document.find_files_paragraph("usr/bin/tessaly")
if ours is None or ours.license.synopsis != "MIT" or "Tessaly" not in ours.copyright:
    sys.exit("the programs are not under the MIT license of the Tessaly developers")
licenses = {p.license.synopsis for p in document.all_license_paragraphs()}
comment = document.header.comment or ""
for library, license_name in LINKED.items():
    if library not in comment or license_name not in licenses:
        sys.exit(f"{library} and its license {license_name} are not named")
