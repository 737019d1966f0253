import { describe, expect, it } from 'vitest';
import { titleFromFirstMessage } from './titleFromFirstMessage';

describe('titleFromFirstMessage', () => {
  it.each([
    { name: 'nothing', content: undefined, expected: null },
    { name: 'blanks', content: ' \n\t ', expected: null },
    { name: 'a short message, trimmed', content: '  Reconcile March  ', expected: 'Reconcile March' },
    { name: 'a message in Markdown, as plain text on one line', content: 'Reconcile **March** statements.\nFocus on ` card ` settlements', expected: 'Reconcile March statements. Focus on card settlements' },
    { name: 'exactly 80 characters', content: 'a'.repeat(80), expected: 'a'.repeat(80) },
    { name: 'a long message, cut at 80', content: `${'a'.repeat(79)}bcdef`, expected: `${'a'.repeat(79)}b` },
    { name: 'a cut that would end in a blank', content: `${'a'.repeat(79)} tail`, expected: 'a'.repeat(79) },
    { name: 'a cut inside a two-unit character, which is left out whole', content: `${'a'.repeat(79)}😀 more`, expected: 'a'.repeat(79) },
    {
      name: 'a message with a table, without its rows',
      content: 'Compare these balances:\n\n| Account | Ledger | Bank |\n|---|---:|---:|\n| 1010 Cash | 1,200.00 | 1,150.00 |\n\nWhich differ?',
      expected: 'Compare these balances: Which differ?',
    },
    { name: 'a table without outer pipes', content: 'Check\nAccount | Ledger\n:-- | --\nCash | 100', expected: 'Check' },
    {
      name: 'a message with fenced code, without the code',
      content: 'Why does this fail?\n```sql\nselect * from ledger where amount > 0\n```\nIt returns nothing.',
      expected: 'Why does this fail? It returns nothing.',
    },
    { name: 'an unclosed fence, to the end', content: 'Fix this:\n~~~\nselect 1', expected: 'Fix this:' },
    {
      name: 'a message with attachment markers, without them',
      content: 'What does this file show?\n\n[File adjunto: march.csv; 45 bytes; text/csv; uploadId=0f8e2c7a-1b2c-4d5e-8f90-a1b2c3d4e5f6]\n[File adjunto: april.csv; 45 bytes; text/csv]',
      expected: 'What does this file show?',
    },
    { name: 'markers cut before the title is', content: `${'a'.repeat(70)}\n\n[File adjunto: march.csv; 45 bytes; text/csv]`, expected: 'a'.repeat(70) },
    { name: 'only a table, by its cells', content: '| Account | Ledger |\n|---|---|\n| Cash | 100 |', expected: 'Account Ledger Cash 100' },
    { name: 'only code, by its lines', content: '```\nselect 1\n```', expected: 'select 1' },
    { name: 'only files, by their names', content: '\n\n[File adjunto: march.csv; 45 bytes; text/csv]\n[File adjunto: april.pdf; 9 bytes; application/pdf]', expected: 'march.csv, april.pdf' },
    { name: 'a pipe in prose, which is no table', content: 'Split A | B by month', expected: 'Split A | B by month' },
  ])('gives $name', ({ content, expected }) => {
    expect(titleFromFirstMessage(content)).toBe(expected);
  });
});
