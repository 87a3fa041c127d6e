#!/usr/bin/env python3
"""Holds morvane-cli's conversion for current Camera Raw against Lightroom's own migration.

Usage: scripts/compare-migrations.py [--cli PATH] [--show N] [--group NAME] PAIRS

PAIRS is a folder or a list. A folder holds pairs side by side: each NAME.lrtemplate with the
NAME.xmp Lightroom made of it (in the same folder, or in a mirrored tree: give
LRTEMPLATE_ROOT:XMP_ROOT); each preset's group is its folder's name unless --group names the
one Lightroom listed them under ("User Presets" for its own folder). A list is a tab-separated file whose first line names its columns:
"lrtemplate", "xmp" (paths relative to the list's folder) and "group" (the group Lightroom
listed the preset under). Each .lrtemplate is converted with --group set to that group, and
every Camera Raw property of the two files (attributes and elements, lists, structures and
language alternatives alike) is compared in one canonical form; crs:UUID, crs:Version and
crs:SortName are left aside, being Lightroom's own per run. The whole texts are compared too,
white space and those three aside (and the XMP toolkit's name, which is Lightroom's version):
each file as the sequence of its elements and attributes in document order, with their values.
Prints each pair that differs with its differences (or, where only the order differs, the first
place the two orders part), then how many pairs and properties agree and how many pairs are
Lightroom's whole text in Lightroom's order.
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RDF = "{http://www.w3.org/1999/02/22-rdf-syntax-ns#}"
CRS = "{http://ns.adobe.com/camera-raw-settings/1.0/}"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
ASIDE = {"UUID", "Version", "SortName"}


def number_or_text(text):
    """A value as written: numbers keep their signs and decimals, as Camera Raw reads them."""
    return text or ""


def value_of(element):
    for kind in ("Seq", "Bag"):
        array = element.find(RDF + kind)
        if array is not None:
            return [value_of(item) for item in array.findall(RDF + "li")]
    alternative = element.find(RDF + "Alt")
    if alternative is not None:
        items = alternative.findall(RDF + "li")
        for item in items:
            if item.get(XML_LANG) == "x-default":
                return number_or_text(item.text)
        return number_or_text(items[0].text) if items else ""
    description = element.find(RDF + "Description")
    if description is not None:
        return fields_of(description)
    if element.get(RDF + "parseType") == "Resource" or any(
        key.startswith(CRS) for key in element.attrib
    ) or any(child.tag.startswith(CRS) for child in element):
        return fields_of(element)
    return number_or_text(element.text)


def fields_of(element):
    fields = {}
    for key, text in element.attrib.items():
        if key.startswith(CRS):
            fields[key[len(CRS):]] = number_or_text(text)
    for child in element:
        if child.tag.startswith(CRS):
            fields[child.tag[len(CRS):]] = value_of(child)
    return fields


def properties(path):
    root = ET.parse(path).getroot()
    found = {}
    # The top-level descriptions only: those right under rdf:RDF.
    for rdf in ([root] if root.tag == RDF + "RDF" else root.findall(RDF + "RDF")):
        for description in rdf.findall(RDF + "Description"):
            found.update(fields_of(description))
    return {name: value for name, value in found.items() if name not in ASIDE}


def text_of(path):
    """The file's elements and attributes in document order, with their values, white space and
    Lightroom's per-run properties aside."""
    tokens = []

    def walk(element):
        name = element.tag.replace(CRS, "crs:").replace(RDF, "rdf:")
        if name == "crs:SortName":
            return
        tokens.append(("<", name, (element.text or "").strip()))
        for key, text in element.attrib.items():
            key = key.replace(CRS, "crs:").replace(RDF, "rdf:")
            if key not in ("crs:UUID", "crs:Version") and not key.endswith("xmptk"):
                tokens.append(("@", key, text))
        for child in element:
            walk(child)
        tokens.append((">", name, ""))

    walk(ET.parse(path).getroot())
    return tokens


def first_difference(ours, theirs):
    """Where two token sequences part: the tokens around the first that differs."""
    at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
    show = lambda tokens: " ".join(t[1] for t in tokens[max(0, at - 1):at + 3])
    return show(ours), show(theirs)


def pairs_from(argument, group=""):
    if os.path.isfile(argument):
        base = os.path.dirname(os.path.abspath(argument))
        with open(argument, newline="", encoding="utf-8") as listing:
            for row in csv.DictReader(listing, delimiter="\t"):
                yield (os.path.join(base, row["lrtemplate"]), os.path.join(base, row["xmp"]),
                       row.get("group", ""))
        return
    lrtemplate_root, _, xmp_root = argument.partition(":")
    xmp_root = xmp_root or lrtemplate_root
    for folder, _, names in os.walk(lrtemplate_root):
        for name in sorted(names):
            if not name.endswith(".lrtemplate"):
                continue
            relative = os.path.relpath(os.path.join(folder, name), lrtemplate_root)
            xmp = os.path.join(xmp_root, relative[: -len(".lrtemplate")] + ".xmp")
            if os.path.exists(xmp):
                yield (os.path.join(folder, name), xmp,
                       group or os.path.basename(os.path.dirname(os.path.join(folder, name))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pairs")
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                      "cli", "morvane-cli"))
    parser.add_argument("--show", type=int, default=1000, help="pairs whose differences to print")
    parser.add_argument("--group", default="", help="the group of every preset of a folder")
    arguments = parser.parse_args()
    pairs = agreeing = properties_total = properties_agreeing = shown = whole = 0
    with tempfile.TemporaryDirectory() as out:
        for lrtemplate, xmp, group in pairs_from(arguments.pairs, arguments.group):
            pairs += 1
            written = os.path.join(out, "%d.xmp" % pairs)
            source = os.path.join(out, "%d.lrtemplate" % pairs)
            with open(lrtemplate, "rb") as original, open(source, "wb") as copy:
                copy.write(original.read())
            command = [arguments.cli, "convert", "-q", "-o", out, source]
            if group:
                command[2:2] = ["--group", group]
            subprocess.run(command, check=False)
            if not os.path.exists(written):
                print("%s: not converted" % lrtemplate)
                continue
            ours, theirs = properties(written), properties(xmp)
            names = sorted(set(ours) | set(theirs))
            differing = [name for name in names if ours.get(name) != theirs.get(name)]
            properties_total += len(names)
            properties_agreeing += len(names) - len(differing)
            our_text, their_text = text_of(written), text_of(xmp)
            agreeing += not differing
            whole += our_text == their_text
            if our_text == their_text or shown >= arguments.show:
                continue
            shown += 1
            print("%s" % os.path.relpath(xmp))
            for name in differing:
                print("  %-32s ours %s" % (name, str(ours.get(name, "-"))[:200]))
                print("  %-32s Lightroom's %s" % ("", str(theirs.get(name, "-"))[:200]))
            if not differing:
                ours_at, theirs_at = first_difference(our_text, their_text)
                print("  %-32s ours %s" % ("(order)", ours_at))
                print("  %-32s Lightroom's %s" % ("", theirs_at))
    print("%d of %d pairs agree on every property; %d of %d properties agree" %
          (agreeing, pairs, properties_agreeing, properties_total))
    print("%d of %d pairs are Lightroom's whole text, in its order" % (whole, pairs))
    return 0 if agreeing == pairs and whole == pairs else 1


if __name__ == "__main__":
    sys.exit(main())
