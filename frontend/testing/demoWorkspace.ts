// The development world's data: a demo account in two organizations with a few projects and chats,
// and an agent whose replies stream, on the fake workspace server that `npm run dev` serves the client
// against.
import { seedSessionSources } from './sessionSourcesSeed';
import type { FakeWorkspaceServer } from './fakeWorkspaceServer';

export interface DemoAccount {
  email: string;
  password: string;
}

/** The organization the demo member owns, where most of the demo data lives. */
export const DEMO_FINANCE_ORGANIZATION_ID = 'org-northwind';

/** The demo account's password, unless QUARLENT_DEMO_PASSWORD names another. */
export const DEFAULT_DEMO_PASSWORD = 'quarlent-demo';

const DEMO_REPLY =
  'I read the March bank statement and the ledger export. 412 of 418 lines match; the six open items ' +
  'are card settlements booked a day late. I put them in the reconciliation review for you to confirm.';

export function seedDemoWorkspace(server: FakeWorkspaceServer, password: string = DEFAULT_DEMO_PASSWORD): DemoAccount {
  const user = server.addUser({ id: 'demo-user', email: 'ada@quarlent.example', name: 'Ada Lovelace' });
  server.auth.passwords.set(user.id, password);

  const finance = server.addOrganization({ id: DEMO_FINANCE_ORGANIZATION_ID, name: 'Northwind Finance', slug: 'northwind-finance' });
  const treasury = server.addOrganization({ id: 'org-globex', name: 'Globex Treasury', slug: 'globex-treasury', defaultLocale: 'es' });
  server.auth.addMember(finance.id, user.id, 'owner');
  server.auth.addMember(treasury.id, user.id, 'member');

  const ownProject = { ownerId: user.id, ownerName: user.name, canManageAccess: true, myLevel: 'admin', accessSources: [{ kind: 'owner' }] };
  server.projects.add({
    ...ownProject,
    id: 'month-end-close',
    name: 'Month-end close',
    organizationId: finance.id,
    appearance: { type: 'icon', value: 'receipt', color: 'blue' },
  });
  server.projects.add({
    ...ownProject,
    id: 'bank-reconciliation',
    name: 'Bank reconciliation',
    organizationId: finance.id,
    appearance: { type: 'icon', value: 'bank', color: 'green' },
  });
  server.projects.add({ ...ownProject, id: 'vendor-payments', name: 'Vendor payments', organizationId: finance.id });
  server.projects.add({
    id: 'cash-forecast',
    name: 'Cash forecast',
    organizationId: treasury.id,
    ownerName: 'Grace Hopper',
    myLevel: 'operate',
    accessSources: [{ kind: 'organization' }],
    appearance: { type: 'emoji', value: '💶', color: 'default' },
  });

  // Older sessions across the projects and the months, for the sessions page's search and filter;
  // the server lists the chats added last first.
  const earlier = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();
  for (const [title, projectId, days] of [
    ['Year-end audit preparation', null, 400],
    ['Fixed asset depreciation schedule', 'month-end-close', 160],
    ['Payment terms renegotiation notes', null, 75],
    ['Duplicate invoices from Acme Supplies', 'vendor-payments', 41],
    ['Unmatched card transactions', 'bank-reconciliation', 20],
    ['Variance analysis of travel expenses', 'month-end-close', 12],
    ['Intercompany eliminations for Q1', 'month-end-close', 3],
  ] as const) {
    const at = earlier(days);
    server.chats.add({ id: `chat-older-${String(days)}`, organizationId: finance.id, userId: user.id, title, projectId, createdAt: at, lastMessageAt: at });
  }
  server.chats.add({
    organizationId: finance.id,
    userId: user.id,
    projectId: 'bank-reconciliation',
    pinnedAt: new Date().toISOString(),
    messages: [
      { role: 'user', content: 'Reconcile the March bank statement against the ledger' },
      { role: 'assistant', content: DEMO_REPLY },
    ],
  });
  server.chats.add({
    organizationId: finance.id,
    userId: user.id,
    projectId: 'month-end-close',
    messages: [{ role: 'user', content: 'Which accruals are still open for March?' }],
  });
  server.chats.add({ organizationId: finance.id, userId: user.id, messages: [{ role: 'user', content: 'Draft the vendor payment run for Friday' }] });
  server.chats.add({ organizationId: treasury.id, userId: user.id, projectId: 'cash-forecast', messages: [{ role: 'user', content: 'Proyección de caja para el segundo trimestre' }] });

  // What the month-end close project offers to open in its workspace (the surfaces development page).
  server.projectAutomations.addAutomation('month-end-close', { name: 'Conciliación Bancaria' });
  // The overview's cards in each lifecycle state.
  server.projectAutomations.addAutomation('month-end-close', {
    name: 'Accrual reversals',
    description: 'Reverses last month\'s accruals on the first working day and posts the journal.',
    productionVersion: 4,
    nodeCount: 7,
    lastRun: { startedAt: earlier(1) },
  });
  server.projectAutomations.addAutomation('month-end-close', { name: 'FX revaluation', lifecycle: 'needs_attention', compileErrors: 2, nodeCount: 5 });
  server.projectAutomations.addAutomation('month-end-close', { name: 'Close checklist reminders', lifecycle: 'draft', nodeCount: 2 });
  server.projectApps.addApp('month-end-close', { name: 'Accruals tracker', description: 'Tracks open accruals by entity and owner.' });
  server.projectApps.addParameterTable('month-end-close', { name: 'FX rates', slug: 'fx-rates' });
  server.documents.add({ projectId: 'month-end-close', path: 'Statements/march.csv' });
  // A chat that gathered files, an artifact and comments, one file promoted to the project's Documents.
  const sourcesChat = server.chats.add({
    organizationId: finance.id,
    userId: user.id,
    projectId: 'month-end-close',
    title: 'March close review',
    messages: [{ role: 'user', content: 'Review the March ledger and the close memo' }],
  });
  seedSessionSources(server, { chatId: sourcesChat.id, organizationId: finance.id, authorId: user.id, projectId: 'month-end-close' });
  // The automation nodes a chat of each project can name after "@", which then go with the turn.
  for (const [projectId, nodes] of [
    ['month-end-close', [['node-bank-statement', 'Bank statement'], ['node-ledger-export', 'Ledger export'], ['node-accrual-journal', 'Accrual journal']]],
    ['bank-reconciliation', [['node-card-settlements', 'Card settlements'], ['node-bank-feed', 'Bank feed']]],
    ['vendor-payments', [['node-payment-run', 'Payment run']]],
    ['cash-forecast', [['node-saldo-bancario', 'Saldo bancario']]],
  ] as const) {
    server.agent.mentionNodes.set(projectId, nodes.map(([id, name]) => ({ id, name })));
  }
  // A saved prompt whose "reconciliation" variable offers the project's automations.
  server.composerCatalogs.userPrompts = [
    {
      id: 'prompt-reconcile-month',
      name: 'reconcile-month',
      description: 'Run a reconciliation for a month and list the open items',
      body: 'Run {{reconciliation|Which reconciliation?}} for {{month|Which month?}} in {{project}} and list the items that stay open.',
    },
  ];
  // Dictation is offered; the development server's speech socket answers every dictation with this.
  server.dictation.enabled = true;
  server.dictation.speechScript.finals = ['reconcile the March bank statement'];
  // The scripted agent stores the message and its reply, so a conversation outlives its run and a reload.
  server.agent.turn = { reply: DEMO_REPLY, pauseMs: 60 };
  return { email: user.email, password };
}
