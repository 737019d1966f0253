// A long report page for the benchmarks that open HTML: sections with headings, tables and inline
// styles up to about the byte count, then the given closing lines before the body's end.
export function ledgerReportHtml(bytes: number, closing: readonly string[]): string {
  const parts = ['<!doctype html>', '<html lang="en">', '<head><title>Ledger report</title>', '<style>table { border-collapse: collapse; } td { padding: 2px 6px; }</style>', '</head>', '<body>'];
  let length = parts.join('\n').length;
  const room = bytes - 100 - closing.join('\n').length;
  for (let section = 1; length < room; section += 1) {
    const part = [
      `<section id="account-${String(section)}" class="account">`,
      `  <h2>Account ${String(section)}</h2>`,
      `  <p>The <strong>operating account ${String(section)}</strong> was reconciled on <time datetime="2026-11-28">28 November</time>.</p>`,
      '  <table>',
      `    <tr><td>${String(section)}.1</td><td class="amount">${String(section * 3)}.00</td><td>posted</td></tr>`,
      `    <tr><td>${String(section)}.2</td><td class="amount">${String(section * 5)}.25</td><td>open</td></tr>`,
      '  </table>',
      '</section>',
    ].join('\n');
    parts.push(part);
    length += part.length + 1;
  }
  parts.push(...closing, '</body>', '</html>');
  return parts.join('\n');
}
