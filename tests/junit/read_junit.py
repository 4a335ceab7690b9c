#!/usr/bin/env python3
"""Reads a JUnit XML report with junitparser, as CI services read one, and
prints what it found as JSON: the totals, and each suite with its counts and
its cases, each case with its results (failure, error or skipped) and their
message, type and text.

Usage: read_junit.py REPORT.xml
"""
import json
import sys

from junitparser import JUnitXml, TestSuite


def main():
    xml = JUnitXml.fromfile(sys.argv[1])
    suites = [xml] if isinstance(xml, TestSuite) else list(xml)
    out = {"tests": xml.tests, "failures": xml.failures, "errors": xml.errors,
           "suites": []}
    for suite in suites:
        cases = []
        for case in suite:
            results = [{"kind": r._tag, "message": r.message, "type": r.type,
                        "text": r.text or ""} for r in case.result]
            cases.append({"name": case.name, "classname": case.classname,
                          "results": results})
        out["suites"].append({"name": suite.name, "tests": suite.tests,
                              "failures": suite.failures,
                              "errors": suite.errors, "cases": cases})
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
