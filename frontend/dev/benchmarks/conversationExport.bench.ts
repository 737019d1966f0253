// Prints how long the two exports of large content take: the download of a 5,000-message
// conversation (the stored messages read, rendered as Markdown and handed to the save, which keeps
// the text) and the Markdown conversion of a 5 MB artifact, each at that size and at twice it, with
// the growth from one to the other. Run from frontend/:
//   npm run bench:conversation-export
// Goals: the download rendered under 500 ms and the artifact converted under 300 ms, each growing
// no worse than linearly (at most about twice the time for twice the content). It runs in the test
// runner, not plain Node, because the platform's text tables are modules the build makes.
import { it } from 'vitest';
import { downloadConversation } from '../../chat/sessions/chatTranscript';
import { htmlToMarkdown } from '../../chat/sources/artifactExport';

const MESSAGES = 5_000;
const ARTIFACT_BYTES = 5 * 1024 * 1024;
const ROUNDS = 5;
const DOWNLOAD_GOAL_MS = 500;
const CONVERSION_GOAL_MS = 300;
// Twice the content may take a little over twice the time (collection, caches) and still be linear.
const LINEAR_RATIO = 2.2;

const labels = {
  user: 'You',
  agent: 'Agent',
  toolsUsed: 'Tools used',
  toolCompleted: 'completed',
  toolFailed: 'failed',
  attachments: 'Attachments',
  exportedOn: (date: string) => `Exported on ${date}`,
  untitled: 'Untitled conversation',
};

function activity(id: string, index: number): Record<string, unknown> {
  return {
    toolCallId: id,
    toolName: 'search_documents',
    label: `Searched the *ledger* for entry ${String(index)}`,
    status: index % 9 === 0 ? 'failed' : 'completed',
    summary: `Found ${String(index % 40)} matching rows in [ledger_${String(index)}] `.repeat(index % 4 === 0 ? 8 : 1),
    turnId: `turn-${String(index)}`,
  };
}

/** A stored message of about 1 KB: a question, with files now and then, or a reply with tools. */
function storedMessage(index: number): Record<string, unknown> {
  const createdAt = new Date(Date.UTC(2026, 0, 1) + index * 61_000).toISOString();
  if (index % 2 === 0) {
    const files = index % 10 === 0 ? `\n\n[File adjunto: statement-${String(index)}.csv; 20480 bytes; text/csv]` : '';
    return {
      id: `m${String(index)}`,
      role: 'user',
      createdAt,
      content: `${String(index)}. Compare the totals of *March* and April for account #${String(index)}; which rows differ and why?${files}`,
    };
  }
  // Every seventh reply stops inside a code block, as a stopped run leaves it.
  const code = index % 7 === 0 ? '```sql\nselect account, sum(amount)\nfrom ledger' : '```sql\nselect account, sum(amount)\nfrom ledger\ngroup by account\n```';
  const control = index % 13 === 0 ? '\n\n<tools>{"call":"search"}</tools>\n\n[AskUserQuestion]\n{"question":"Which month?"}' : '';
  const content = [
    `The totals differ in **${String(index % 40)} rows**. The main causes:`,
    '',
    '- Entries booked on the last day of March were dated in April.',
    '- Two refunds were recorded twice, once per card network.',
    '- A currency conversion used the rate of the following day.',
    '',
    `| Account | March | April |\n| --- | ---: | ---: |\n| ${String(index)} | 12,400.00 | 11,950.50 |`,
    '',
    code,
    '',
    'I can correct the dates of the entries once you confirm which of them belong to March, and mark the duplicates.',
  ].join('\n');
  const first = `call-${String(index)}-a`;
  const second = `call-${String(index)}-b`;
  return {
    id: `m${String(index)}`,
    role: 'assistant',
    createdAt,
    content: `${content}${control}`,
    toolActivities: [activity(first, index), activity(second, index + 1)],
    // The trace repeats the stored activities and adds one more.
    workTrace: {
      status: 'completed',
      startedAt: createdAt,
      entries: [{ type: 'activity-group', id: `g${String(index)}`, activities: [activity(first, index), activity(`call-${String(index)}-c`, index + 2)] }],
    },
  };
}

/** The middle value; the rounds are an odd number. */
function median(values: number[]): number {
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? Number.NaN;
}

/** The median of the rounds after one round that warms the code up. */
async function timed(run: () => Promise<unknown>): Promise<number> {
  await run();
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const started = performance.now();
    await run();
    times.push(performance.now() - started);
  }
  return median(times);
}

async function downloadTime(count: number): Promise<{ milliseconds: number; answerBytes: number; fileBytes: number }> {
  const answer = JSON.stringify(Array.from({ length: count }, (_, index) => storedMessage(index)));
  let fileBytes = 0;
  const milliseconds = await timed(() =>
    downloadConversation({
      chatId: 'c1',
      projectId: null,
      title: 'Ledger reconciliation, March and April',
      locale: 'en',
      labels,
      timeZone: 'UTC',
      now: () => new Date('2026-03-05T10:00:00Z'),
      request: () => Promise.resolve(new Response(answer, { headers: { 'content-type': 'application/json' } })),
      save: (_fileName, text) => {
        fileBytes = text.length;
        return Promise.resolve('saved' as const);
      },
    }),
  );
  return { milliseconds, answerBytes: answer.length, fileBytes };
}

/** About `bytes` of report HTML: sections with headings, paragraphs (every other one left open, as HTML allows), lists, tables and links. */
function artifactHtml(bytes: number): string {
  const head = '<!doctype html><html><head><title>Quarterly report</title><style>body { font: 14px sans-serif; }</style></head><body>';
  const parts = [head];
  let size = head.length;
  for (let section = 0; size < bytes; section += 1) {
    const block = [
      '<section>',
      `<h2>Region ${String(section)} &amp; its accounts</h2>`,
      `<p>Revenue grew by <strong>${String(section % 17)}%</strong> against the <em>previous quarter</em>; see the <a href="https://example.com/reports/${String(section)}?a=1&amp;b=2">detailed ledger</a> for the entries &#8212; all of them &lt;reconciled&gt;.${section % 2 === 0 ? '</p>' : ''}`,
      '<ul>',
      '<li>Entries booked late were moved to the right month.</li>',
      '<li>Duplicate refunds were <b>removed</b>.</li>',
      '<li>Rates follow the <i>booking day</i>.</li>',
      '</ul>',
      '<table><tr><td>Account</td><td>Amount</td></tr>',
      `<tr><td>${String(section)}</td><td>12,400.00&nbsp;USD</td></tr></table>`,
      '<div>Prepared by the finance team.<br>Figures in thousands.</div>',
      '<!-- reviewed -->',
      '</section>',
    ].join('\n');
    parts.push(block);
    size += block.length;
  }
  parts.push('<script>window.print()</script></body></html>');
  return parts.join('\n');
}

function conversionTime(bytes: number): Promise<{ milliseconds: number; htmlBytes: number; markdownBytes: number }> {
  const html = artifactHtml(bytes);
  let markdownBytes = 0;
  return timed(() => {
    markdownBytes = htmlToMarkdown(html).length;
    return Promise.resolve();
  }).then((milliseconds) => ({ milliseconds, htmlBytes: html.length, markdownBytes }));
}

const megabytes = (bytes: number) => `${(bytes / (1024 * 1024)).toFixed(1)} MB`;

/** The two sizes' times beside the goal, and the growth from one to the other. */
function report(name: string, goalMs: number, single: { milliseconds: number; size: string }, double: { milliseconds: number; size: string }): void {
  console.log(`${name} of ${single.size}: ${single.milliseconds.toFixed(1)} ms (goal under ${String(goalMs)} ms: ${single.milliseconds < goalMs ? 'met' : 'missed'})`);
  console.log(`${name} of ${double.size}: ${double.milliseconds.toFixed(1)} ms`);
  const ratio = double.milliseconds / single.milliseconds;
  console.log(`${name} growth from 1x to 2x: ${ratio.toFixed(2)} (linear is 2; goal at most linear: ${ratio <= LINEAR_RATIO ? 'met' : 'missed'})`);
}

it('prints the figures of the conversation download and the artifact conversion', async () => {
  console.log(`median of ${String(ROUNDS)} rounds after one warm-up round`);
  const download = async (count: number) => {
    const figures = await downloadTime(count);
    return { milliseconds: figures.milliseconds, size: `${String(count)} messages (answer ${megabytes(figures.answerBytes)}, file ${megabytes(figures.fileBytes)})` };
  };
  report('download', DOWNLOAD_GOAL_MS, await download(MESSAGES), await download(MESSAGES * 2));
  const conversion = async (bytes: number) => {
    const figures = await conversionTime(bytes);
    return { milliseconds: figures.milliseconds, size: `${megabytes(figures.htmlBytes)} of HTML (Markdown ${megabytes(figures.markdownBytes)})` };
  };
  report('conversion', CONVERSION_GOAL_MS, await conversion(ARTIFACT_BYTES), await conversion(ARTIFACT_BYTES * 2));
});
