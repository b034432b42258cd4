"""docs/python.md against the package: every property listed, one spelling of vapour."""
import re

import korva
from conftest import ROOT

DOCS = (ROOT / "docs" / "python.md").read_text(encoding="utf-8")


def test_the_property_row_lists_every_property_of_the_list():
    row = next(line for line in DOCS.splitlines() if line.startswith("| properties"))
    listed = set(re.findall(r"\w+", row.split("|")[2]))
    assert {p.name for p in korva.properties()} <= listed, row


def test_vapour_is_spelt_one_way():
    assert not re.search(r"\bvapor\b", DOCS, re.IGNORECASE)
