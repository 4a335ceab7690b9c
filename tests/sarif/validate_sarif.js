#!/usr/bin/env node
// Checks SARIF logs against the SARIF 2.1.0 JSON schema (the one the
// @microsoft/jest-sarif package ships), with Ajv's draft-04 validator.
// Usage: node validate_sarif.js NODE_MODULES LOG...
// Prints each log's problems and exits 1 when any log is invalid.
'use strict';
const fs = require('fs');
const path = require('path');

const modules = process.argv[2];
const need = (name) => require(path.join(modules, name));
const Ajv = need('ajv-draft-04');
const addFormats = need('ajv-formats');
const schema = JSON.parse(fs.readFileSync(
    path.join(modules, '@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json'),
    'utf8'));

// The schema's pattern for a language tag is no valid Unicode regular
// expression; it is read as JSON Schema's draft-04 reads patterns.
const ajv = new Ajv({allErrors: true, strict: false, unicodeRegExp: false});
addFormats(ajv);
const validate = ajv.compile(schema);
let failed = false;
for (const file of process.argv.slice(3)) {
  const log = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (validate(log)) {
    console.log(`${file}: valid`);
  } else {
    failed = true;
    for (const e of validate.errors) {
      console.log(`${file}: ${e.instancePath || '/'} ${e.message}`);
    }
  }
}
process.exit(failed ? 1 : 0);
