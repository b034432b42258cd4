"""docs/python.md against the package: the properties it names, one spelling of vapour."""
import re

import pytest

import korva
from conftest import ROOT

DOCS = (ROOT / "docs" / "python.md").read_text(encoding="utf-8")


def test_the_property_row_names_properties_of_the_list_and_defers_to_it():
    # The row names properties as examples and leaves the rest to the list, so
    # a new property needs no edit here, while a renamed one is caught.
    row = next(line for line in DOCS.splitlines() if line.startswith("| properties"))
    named = row.split("`")[1].split()
    assert named and set(named) <= {p.name for p in korva.properties()}, row
    assert "korva.properties()" in row and "the list adds" in row, row


def test_vapour_is_spelt_one_way():
    assert not re.search(r"\bvapor\b", DOCS, re.IGNORECASE)


def test_what_the_docs_call_no_pair_is_refused_and_the_pairs_named_are_the_lists():
    examples = re.findall(r"no pair \((.*?)\)", DOCS, re.DOTALL)
    assert len(examples) >= 2, examples
    for example in examples:
        quoted = re.findall(r'`"([^"`]*)"`', example)
        letters = re.findall(r"`(\w)`", example)
        for code in quoted:
            with pytest.raises(ValueError, match="unknown input pair"):
                korva.CpOf(code, 1.0, 1.0, 7)
        if letters:
            first, second = letters
            with pytest.raises(ValueError, match="make no input pair"):
                korva.state(7, **{first: 1.0, second: 1.0})
        assert quoted or letters, example
    codes = [pair.code for pair in korva.input_pairs()]
    for listed in re.findall(r"use\s+one of ([A-Z, \n]+?) \(either order", DOCS):
        assert re.findall(r"[A-Z]{2}", listed) == codes, listed
