// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_DEMO_PASSWORD, seedDemoWorkspace } from './demoWorkspace';
import { FakeWorkspaceServer } from './fakeWorkspaceServer';

const API = 'http://demo.test/api';

afterEach(() => {
  vi.useRealTimers();
});

async function call(server: FakeWorkspaceServer, method: string, path: string, init: { token?: string; body?: unknown; key?: string } = {}) {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  if (init.token) headers.set('Authorization', `Bearer ${init.token}`);
  if (init.key) headers.set('Idempotency-Key', init.key);
  const answer = await server.handle(
    new Request(`${API}${path}`, { method, headers, ...(init.body === undefined ? {} : { body: JSON.stringify(init.body) }) }),
  );
  if (!answer) throw new Error(`no answer for ${path}`);
  return answer;
}

/** The demo world, with the demo account signed in and Northwind open. */
async function signedInToNorthwind() {
  const server = new FakeWorkspaceServer();
  const account = seedDemoWorkspace(server);
  const token = (await call(server, 'POST', '/auth/sign-in/email', { body: account })).headers.get('set-auth-token') ?? '';
  const session = server.sessions.get(token);
  if (session) session.activeOrganizationId = 'org-northwind';
  return { server, token };
}

describe('the development world', () => {
  it('signs the demo account in, knows whose each project is, and streams the agent’s reply', async () => {
    vi.useFakeTimers();
    const server = new FakeWorkspaceServer();
    const account = seedDemoWorkspace(server);
    expect(account).toEqual({ email: 'ada@quarlent.example', password: DEFAULT_DEMO_PASSWORD });

    const signedIn = await call(server, 'POST', '/auth/sign-in/email', { body: account });
    const token = signedIn.headers.get('set-auth-token') ?? '';
    expect(signedIn.status).toBe(200);
    expect(await (await call(server, 'GET', '/dictation/config', { token })).json()).toMatchObject({ enabled: true });
    const owner = await call(server, 'GET', '/me/organizations/for-project/cash-forecast', { token });
    expect(await owner.json()).toEqual({ id: 'org-globex', name: 'Globex Treasury', slug: 'globex-treasury' });
    const signedInSession = server.sessions.get(token);
    if (signedInSession) signedInSession.activeOrganizationId = 'org-northwind';
    const chats = (await (await call(server, 'GET', '/chats', { token })).json()) as { id: string; title: string; projectName: string | null }[];
    expect(chats.map(({ title, projectName }) => [title, projectName])).toEqual([
      ['March close review', 'Month-end close'],
      ['Draft the vendor payment run for Friday', null],
      ['Which accruals are still open for March?', 'Month-end close'],
      ['Reconcile the March bank statement against the ledger', 'Bank reconciliation'],
      ['Intercompany eliminations for Q1', 'Month-end close'],
      ['Variance analysis of travel expenses', 'Month-end close'],
      ['Unmatched card transactions', 'Bank reconciliation'],
      ['Duplicate invoices from Acme Supplies', 'Vendor payments'],
      ['Payment terms renegotiation notes', null],
      ['Fixed asset depreciation schedule', 'Month-end close'],
      ['Year-end audit preparation', null],
    ]);
    const pinned = (await (await call(server, 'GET', '/chats/pinned', { token })).json()) as { title: string }[];
    expect(pinned.map(({ title }) => title)).toEqual(['Reconcile the March bank statement against the ledger']);

    const reconcile = chats.find(({ title }) => title.startsWith('Reconcile'))?.id ?? '';
    const started = await call(server, 'POST', `/chats/${reconcile}/agent-runs`, { token, key: 'key-1', body: { content: 'Reconcile March' } });
    const { runId } = (await started.json()) as { runId: string };
    const stream = await call(server, 'GET', `/agent-runs/${runId}/stream`, { token });
    let received = '';
    const reading = stream.body!.pipeThrough(new TextDecoderStream()).pipeTo(
      new WritableStream({
        write: (chunk) => {
          received += chunk;
        },
      }),
    );
    // The reply streams a chunk per pause until the run completes, which ends the stream.
    for (let pause = 0; pause < 100 && !received.includes('event: run-completed'); pause += 1) await vi.advanceTimersByTimeAsync(60);
    await reading;
    const reply = [...received.matchAll(/"delta":"([^"]*)"/g)].map((match) => match[1]).join('');
    expect(reply.trim()).toMatch(/^I read the March bank statement and the ledger export\. .* for you to confirm\.$/);
    expect(received.indexOf('"type":"turn-started"')).toBeLessThan(received.indexOf('"type":"turn-completed"'));

    // The message and its reply are stored, so the chat shows them after the run and after a reload.
    const stored = (await (await call(server, 'GET', `/chats/${reconcile}/messages`, { token })).json()) as { role: string; content: string }[];
    expect(stored.slice(-2).map(({ role, content }) => [role, content])).toEqual([
      ['user', 'Reconcile March'],
      ['assistant', reply.trim()],
    ]);
  });

  it('counts each project’s automations, Apps, parameter tables and documents as they are now', async () => {
    const { server, token } = await signedInToNorthwind();
    const counts = async () => {
      const projects = (await (await call(server, 'GET', '/projects', { token })).json()) as Record<string, unknown>[];
      const close = projects.find((project) => project.id === 'month-end-close') ?? {};
      return [close.automationCount, close.appCount, close.parameterTableCount, close.documentCount];
    };
    expect(await counts()).toEqual([4, 1, 1, 2]);
    server.documents.add({ projectId: 'month-end-close', path: 'Statements/april.csv' });
    expect(await counts()).toEqual([4, 1, 1, 3]);
  });

  describe('search', () => {
    async function signedIn() {
      const { server, token } = await signedInToNorthwind();
      const search = async (query: string) => {
        const answer = (await (await call(server, 'GET', `/search?q=${encodeURIComponent(query)}`, { token })).json()) as { results: { kind: string; name: string; context?: string }[] };
        return answer.results.map(({ kind, name, context }) => `${kind}: ${name}${context === undefined ? '' : ` (${context})`}`);
      };
      return { server, token, search };
    }

    it.each([
      ['accrual', ['session: Which accruals are still open for March? (Month-end close)', 'automation: Accrual reversals (Month-end close)', 'app: Accruals tracker (Month-end close)']],
      ['march.csv', ['document: march.csv (Month-end close)', 'document: ledger-march.csv (Month-end close)']],
      ['statements/', ['document: march.csv (Month-end close)']],
      ['bank', ['session: Reconcile the March bank statement against the ledger (Bank reconciliation)', 'project: Bank reconciliation']],
      ['fx', ['automation: FX revaluation (Month-end close)', 'parameter-table: FX rates (Month-end close)']],
      // The one chat of the other organization.
      ['caja', []],
    ])('finds what the demo holds for "%s", in the organization open', async (query, found) => {
      const { search } = await signedIn();
      expect((await search(query)).sort()).toEqual([...found].sort());
    });

    it('finds a chat made, renamed or deleted through the server, and an automation renamed', async () => {
      const { server, token, search } = await signedIn();
      const created = (await (await call(server, 'POST', '/chats', { token, key: 'key-1', body: {} })).json()) as { id: string };
      await call(server, 'PUT', `/chats/${created.id}/title`, { token, body: { title: 'Accrual journal for April' } });
      expect(await search('accrual journal')).toEqual(['session: Accrual journal for April']);
      const automation = server.projectAutomations.automationsByProject.get('month-end-close')?.[0]?.id ?? '';
      await call(server, 'PATCH', `/projects/month-end-close/automations/${automation}`, { token, body: { name: 'Accrual matching' } });
      expect(await search('accrual matching')).toEqual(['automation: Accrual matching (Month-end close)']);
      await call(server, 'DELETE', `/chats/${created.id}`, { token });
      expect(await search('accrual journal')).toEqual([]);
    });
  });
});
