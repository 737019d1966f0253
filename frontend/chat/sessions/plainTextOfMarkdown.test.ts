import { describe, expect, it } from 'vitest';
import { plainTextOfMarkdown } from './plainTextOfMarkdown';

describe('the plain text of a Markdown message', () => {
  it.each([
    { name: 'emphasis and inline code', markdown: 'Reconcile **March** statements. Focus on ` card ` settlements', plain: 'Reconcile March statements. Focus on card settlements' },
    { name: 'single emphasis with either mark', markdown: 'an *open* item and an _old_ one', plain: 'an open item and an old one' },
    { name: 'marks inside words are kept', markdown: 'the vendor_id and 2*3*4 stay', plain: 'the vendor_id and 2*3*4 stay' },
    { name: 'strikethrough', markdown: '~~draft~~ final', plain: 'draft final' },
    { name: 'links and images keep their text', markdown: 'See [the ledger](https://x.example/l) and ![chart](c.png)', plain: 'See the ledger and chart' },
    { name: 'headings, quotes and lists on several lines', markdown: '# Close\n> note\n- one\n2. two\n- [x] done', plain: 'Close note one two done' },
    { name: 'a fenced block keeps its content', markdown: 'Run:\n```sql\nselect 1\n```', plain: 'Run: select 1' },
    { name: 'escaped marks stay as written', markdown: 'a \\*literal\\* star', plain: 'a *literal* star' },
    { name: 'plain text as it is', markdown: '  Draft the vendor payment run  ', plain: 'Draft the vendor payment run' },
    { name: 'a table gives its cells', markdown: 'Totals:\n| Account | Ledger |\n| --- | --- |\n| Cash | **100** |\nafter', plain: 'Totals: Account Ledger Cash 100 after' },
    { name: 'a line of dashes without a pipe makes no table', markdown: 'a | b\n---', plain: 'a | b' },
    { name: 'rows of a table whose delimiter counts other cells are text', markdown: '| a | b |\n| --- |', plain: '| a | b | | --- |' },
  ])('$name', ({ markdown, plain }) => {
    expect(plainTextOfMarkdown(markdown)).toBe(plain);
  });

  it.each([
    { name: 'tables and fenced code are left out', markdown: 'Run:\n```sql\nselect 1\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n\nthen report', plain: 'Run: then report' },
    { name: 'a longer fence holds a shorter one', markdown: 'Look:\n````\n```\ninner\n```\n````\nend', plain: 'Look: end' },
    { name: 'a fence of the other character does not close it', markdown: 'A\n```\ncode\n~~~\nmore\n```\nB', plain: 'A B' },
  ])('in prose only, $name', ({ markdown, plain }) => {
    expect(plainTextOfMarkdown(markdown, { proseOnly: true })).toBe(plain);
  });
});
