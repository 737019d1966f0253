// Search folding: accents, capitals and surrounding spaces never keep a name from being found.
import { describe, expect, it } from 'vitest';
import { matchesSearch } from './matchesSearch';

describe('matchesSearch', () => {
  it.each([
    ['Conciliación Bancaria', 'conciliacion', true],
    ['Conciliación Bancaria', '  BANCARIA ', true],
    ['Ölpreis Übersicht', 'olpreis ub', true],
    ['conciliacion', 'Conciliación', true],
    ['Vendor payments', '', true],
    ['Vendor payments', 'invoice', false],
  ])('%j with %j gives %s', (text, query, expected) => {
    expect(matchesSearch(text, query)).toBe(expected);
  });
});
