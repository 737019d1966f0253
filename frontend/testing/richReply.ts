// A reply that uses every kind of content the thread renders: a table, highlighted code, TeX, a
// diagram and citations, after tool calls that finish with each kind of response and fail with
// each next action. The scripted agent of the fake server and the thread's development page play it.

export const RICH_UPLOAD_ID = '3f2b8c1e-9a4d-4e6b-8f10-2c7d5e9a1b44';
export const RICH_EVIDENCE_ID = 'ev-q1.revenue';

export const RICH_EVIDENCE = {
  text: 'Revenue for the first quarter rose 12% to 4.2 million.',
  name: 'Annual report 2025.pdf',
  location: { kind: 'page', page: 4 },
  documentPath: 'Finance/Reports/Annual report 2025.pdf',
  viewerKind: 'pdf',
};

export const RICH_REPLY_TEXT = [
  '## March close',
  '',
  `Revenue grew as the report says [Annual report, p. 4](#source/${RICH_UPLOAD_ID}/page/4/evidence/${RICH_EVIDENCE_ID}), and the ledger agrees [p. 7](#source/${RICH_UPLOAD_ID}/page/7).`,
  '',
  '| Account | Ledger | Bank | Difference |',
  '|---|---:|---:|---:|',
  '| Operating | 41,250.00 | 41,250.00 | 0.00 |',
  '| Cards | 8,912.40 | 8,894.00 | 18.40 |',
  '| Payables | 12,500.00 | 11,250.00 | 1,250.00 |',
  '',
  'The check that found them:',
  '',
  '```ts',
  'const differences = lines.filter((line) => line.ledger !== line.bank);',
  'const total = differences.reduce((sum, line) => sum + (line.ledger - line.bank), 0);',
  '```',
  '',
  'The variance is $\\sigma^2 = \\frac{1}{n}\\sum_{i=1}^{n}(x_i - \\bar{x})^2$, and over the quarter:',
  '',
  '$$',
  'R_{Q1} = \\sum_{m=1}^{3} r_m = 4.2\\,\\text{M}',
  '$$',
  '',
  '```mermaid',
  'flowchart LR',
  '  Ledger --> Match',
  '  Bank --> Match',
  '  Match --> Adjust[Adjusting entries]',
  '```',
  '',
  'Shall I draft the **adjusting entries**? See [the close checklist](https://example.com/close) for the steps.',
].join('\n');

/** Stream parts of tool calls: finished with each response kind, failed with each next action. */
export const RICH_TOOL_PARTS: Record<string, unknown>[] = [
  { type: 'tool-started', toolCallId: 'rich-1', toolName: 'list_automations', label: 'Listing automations' },
  {
    type: 'tool-completed',
    toolCallId: 'rich-1',
    toolName: 'list_automations',
    label: 'Automations listed',
    response: { type: 'entity-list', entity: 'automation', items: [{ name: 'Month-end close', status: 'enabled' }, { name: 'Card settlements', status: 'paused' }], isTruncated: true, total: 5 },
  },
  { type: 'tool-started', toolCallId: 'rich-2', toolName: 'read_skill_resource', label: 'Reading skill resources' },
  {
    type: 'tool-completed',
    toolCallId: 'rich-2',
    toolName: 'read_skill_resource',
    label: 'Skill resources read',
    response: { type: 'skill-resources', skill: 'ledger-close', resources: [{ path: 'references/checklist.md', status: 'read' }], durationMs: 42 },
  },
  { type: 'tool-started', toolCallId: 'rich-3', toolName: 'get_connection_payload', label: 'Reading the connection data' },
  {
    type: 'tool-completed',
    toolCallId: 'rich-3',
    toolName: 'get_connection_payload',
    label: 'Connection data read',
    response: { type: 'json', value: { account: 'Operating', balance: 41250, currency: 'USD' }, isTruncated: true },
  },
  { type: 'tool-started', toolCallId: 'rich-4', toolName: 'read_tool_result', label: 'Reading an earlier result' },
  { type: 'tool-completed', toolCallId: 'rich-4', toolName: 'read_tool_result', label: 'Earlier result read', response: { type: 'text', text: 'Line 204: card settlement booked on April 1.' } },
  { type: 'tool-started', toolCallId: 'rich-5', toolName: 'read_document', label: 'Reading document pages', target: { kind: 'file', name: 'Bank statement March.pdf' } },
  { type: 'tool-failed', toolCallId: 'rich-5', toolName: 'read_document', label: 'Reading document pages', target: { kind: 'file', name: 'Bank statement March.pdf' }, summary: 'The file could not be opened.', nextAction: 'retry' },
  { type: 'tool-started', toolCallId: 'rich-6', toolName: 'compile_automation', label: 'Checking the automation' },
  { type: 'tool-failed', toolCallId: 'rich-6', toolName: 'compile_automation', label: 'Checking the automation', summary: 'A step refers to a column that does not exist.', nextAction: 'review-input' },
  { type: 'tool-started', toolCallId: 'rich-7', toolName: 'publish_app', label: 'Publishing the app' },
  { type: 'tool-failed', toolCallId: 'rich-7', toolName: 'publish_app', label: 'Publishing the app', summary: 'The publication service failed.', nextAction: 'contact-support', supportReference: 'QL-7F3A' },
];
