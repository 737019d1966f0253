// The start of a signed-in page behind the loading screen, in a file of its own so that the page
// and its overlays' code start from fresh modules, as in a page that has just loaded.
import { act, screen, waitFor } from '@testing-library/react';
import { $getSelection, getNearestEditorFromDOMNode } from 'lexical';
import { setupServer } from 'msw/node';
import type { Root } from 'react-dom/client';
import { afterAll, beforeAll, expect, it, vi } from 'vitest';
import { FakeShell } from '../testing/fakeShell';
import { FakeWorkspaceServer, mswHandlers } from '../testing/fakeWorkspaceServer';

const ORIGIN = 'https://app.quarlent.example';

// The page's root, so that it is unmounted before the document goes and no timer of the page runs on.
const pageRoots = vi.hoisted(() => [] as Root[]);
vi.mock('react-dom/client', async (importActual) => {
  const actual = await importActual<typeof import('react-dom/client')>();
  return {
    ...actual,
    createRoot: (...args: Parameters<typeof actual.createRoot>) => {
      const root = actual.createRoot(...args);
      pageRoots.push(root);
      return root;
    },
  };
});
const server = new FakeWorkspaceServer();
const network = setupServer(...mswHandlers(server, ORIGIN));

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
  document.body.innerHTML = '<div id="root"></div>';
});
afterAll(async () => {
  act(() => pageRoots.splice(0).forEach((root) => root.unmount()));
  // Let the last reads of the unmounted page answer before the network closes.
  await new Promise((resolve) => setTimeout(resolve, 250));
  network.close();
  FakeShell.uninstall();
});

async function startPage() {
  const { startUp } = await import('./startUp');
  await startUp();
}

it('renders the new chat covered by the loading screen, where it reads what it needs and takes no focus, and shows it focused when the minimum ends', async () => {
  const { setMinimumBootLoadingForTesting } = await import('../testing/loadingScreen');
  setMinimumBootLoadingForTesting(60_000);
  // A member whose interface language is saved already: the start writes nothing.
  const user = server.addUser({ locale: 'en' });
  const organization = server.addOrganization();
  server.auth.addMember(organization.id, user.id, 'owner');
  new FakeShell({ storedToken: server.startSession(user.id, organization.id) }).install();
  window.history.replaceState(null, '', '/chat/new');
  await startPage();
  await screen.findByRole('status', { name: 'Opening Quarlent' });
  // The page is in the document but not shown, and has taken no focus.
  const newChatPage = () => document.querySelector<HTMLElement>('[data-testid="new-chat-page"]');
  await expect.poll(newChatPage, { interval: 500 }).not.toBeNull();
  expect(newChatPage()).not.toBeVisible();
  expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeVisible();
  expect(screen.queryByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeNull();
  expect(document.activeElement).toBe(document.body);
  // Covered, the page makes its start: the composer's editor is live and the page's reads went.
  // The gate's reads come first, once each: the session, the active organization and the list (the
  // stores' own first reads serve the gate), then the organization's preparation.
  const composer = screen.getByTestId('new-chat-composer-input');
  await waitFor(() => expect(composer).toHaveAttribute('contenteditable', 'true'));
  const pageReads = ['/agent/models', '/projects', '/chats'];
  await waitFor(() => expect(pageReads.filter((path) => server.requestsTo(path).length === 0)).toEqual([]));
  const requestNames = () => server.requests.map((request) => `${request.method} ${request.path}`);
  const gateReads = [
    'GET /auth/get-session',
    'GET /auth/organization/get-full-organization',
    'GET /auth/organization/list',
    `GET /access/organizations/${organization.id}/preparation`,
  ];
  // The organization's invalidation stream opens as soon as the session names the organization:
  // ahead of the gate's own reads, and so well before the page's.
  const reads = requestNames().filter((name) => name !== 'GET /workspace-events');
  expect(reads.slice(0, 4)).toEqual(gateReads);
  const streamAt = requestNames().indexOf('GET /workspace-events');
  expect(streamAt).toBeGreaterThan(requestNames().indexOf(gateReads[0]!));
  expect(streamAt).toBeLessThan(requestNames().indexOf(gateReads[1]!));
  expect(server.requestsTo(`/access/organizations/${organization.id}/preparation`)).toHaveLength(1);
  expect(newChatPage()).not.toBeVisible();
  expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeVisible();
  expect(document.activeElement).toBe(document.body);
  const startReads = [`/access/organizations/${organization.id}/preparation`, '/agent/models', '/projects'];
  const startReadCounts = () => startReads.map((path) => server.requestsTo(path).length);
  const coveredCounts = startReadCounts();

  act(() => setMinimumBootLoadingForTesting(0));
  await waitFor(() => expect(screen.queryByRole('status', { name: 'Opening Quarlent' })).toBeNull());
  expect(screen.getByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeVisible();
  await waitFor(() => expect(document.activeElement).toBe(composer));
  // The editor is live: it is editable and takes text as typing gives it.
  expect(composer).toHaveAttribute('contenteditable', 'true');
  const editor = getNearestEditorFromDOMNode(composer);
  act(() => {
    editor?.update(() => $getSelection()?.insertText('Close March'), { discrete: true });
  });
  expect(composer).toHaveTextContent('Close March');
  // Showing the page started none of its reads again.
  expect(startReadCounts()).toEqual(coveredCounts);
  // The composer's unfinished uploads come back from the status read that the uploads' stream
  // starts as it opens: one read, not one more for the composer.
  await waitFor(() => expect(server.requestsTo('/upload-sessions/status')).not.toHaveLength(0), { timeout: 30_000 });
  // The account menu shows the active organization that the gate read: nothing reads it again.
  await expect.poll(() => document.querySelector('[data-testid="account-menu-trigger"]'), { interval: 100 }).not.toBeNull();
  await waitFor(() => expect(server.requestsTo('/chats/pinned')).not.toHaveLength(0));
  expect(server.requestsTo('/auth/organization/get-full-organization')).toHaveLength(1);
  expect(server.requestsTo('/upload-sessions/status')).toHaveLength(1);
  // An organization change is read again, once for every view that follows it (the account menu
  // and the language choice): the test follows it too, and waits for the read the followers share.
  const { ORGANIZATION_CHANGED_EVENT } = await import('../platform/events');
  const { refetchActiveOrganizationAfterChange } = await import('../identity');
  const change = new Event(ORGANIZATION_CHANGED_EVENT);
  act(() => void window.dispatchEvent(change));
  await refetchActiveOrganizationAfterChange(change);
  expect(server.requestsTo('/auth/organization/get-full-organization')).toHaveLength(2);
});
