import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';
import { rememberDocumentFolder } from '../../workspace/contracts';
import { PromoteSourceDialog } from './PromoteSourceDialog';
import { PromoteToDocumentsDialog } from './PromoteToDocumentsDialog';
import { turnFilesTextsFor } from './turnFilesTexts';

type Route = (url: string, init?: RequestInit) => Response | Promise<Response>;
const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
const requests: { url: string; init?: RequestInit }[] = [];
let route: Route = () => json(404, {});

beforeAll(async () => {
  await loadEveryUiLanguage();
});
beforeEach(() => {
  requests.length = 0;
  route = (url) => (url.includes('/documents/folders') ? json(200, { items: [{ path: 'Reports' }] }) : json(404, {}));
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    requests.push({ url, init });
    return Promise.resolve(route(url, init));
  });
  sessionStorage.clear();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const texts = turnFilesTextsFor('en').promotion;

function renderDialog(props: Partial<Parameters<typeof PromoteToDocumentsDialog>[0]> = {}) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  const view = render(<PromoteToDocumentsDialog projectId="p1" name="chat/uploads/march.csv" texts={texts} onConfirm={onConfirm} onCancel={onCancel} {...props} />);
  return { ...view, onConfirm, onCancel };
}

const nameField = () => document.getElementById('document-promotion-name') as HTMLInputElement;
const confirmButton = () => document.getElementById('document-promotion-confirm') as HTMLButtonElement;

describe('saving a chat file as a project Document', () => {
  it('starts with the last segment of the name at the root, and confirms the path once', async () => {
    const { onConfirm } = renderDialog();
    expect(screen.getByText('Loading folders…')).toBeInTheDocument();
    expect(document.activeElement).toBe(document.getElementById('document-promotion-cancel'));
    await waitFor(() => expect(confirmButton()).toBeEnabled(), { timeout: 10_000 });
    expect(nameField().value).toBe('march.csv');
    expect(document.getElementById('document-promotion-path')).toHaveTextContent('march.csv');
    fireEvent.click(confirmButton());
    fireEvent.click(confirmButton());
    expect(onConfirm.mock.calls).toEqual([['march.csv']]);
  });

  it.each([
    ['the folder last used, when the project still has it', 'Reports', 'Reports/march.csv'],
    ['the root, when the folder last used is gone', 'Archive', 'march.csv'],
  ])('starts in %s', async (_case, remembered, path) => {
    rememberDocumentFolder('p1', remembered);
    renderDialog();
    await waitFor(() => expect(confirmButton()).toBeEnabled(), { timeout: 10_000 });
    expect(document.getElementById('document-promotion-path')).toHaveTextContent(path);
  });

  it.each([
    ['"."', '.'],
    ['".."', '..'],
    ['a backslash', 'a\\b.csv'],
    ['"/" in the name', 'a/b.csv'],
    ['a path over 512 characters', 'n'.repeat(513)],
  ])('refuses %s', async (_name, value) => {
    renderDialog();
    await waitFor(() => expect(confirmButton()).toBeEnabled(), { timeout: 10_000 });
    fireEvent.change(nameField(), { target: { value } });
    expect(confirmButton()).toBeDisabled();
    expect(screen.getByRole('alert')).toHaveTextContent("Names cannot be empty, use backslashes, or be '.' or '..'.");
    expect(nameField()).toHaveAttribute('aria-invalid', 'true');
  });

  it('accepts a path of 512 characters', async () => {
    const { onConfirm } = renderDialog();
    await waitFor(() => expect(confirmButton()).toBeEnabled(), { timeout: 10_000 });
    fireEvent.change(nameField(), { target: { value: 'n'.repeat(512) } });
    fireEvent.click(confirmButton());
    expect(onConfirm).toHaveBeenCalledWith('n'.repeat(512));
  });

  it('offers "Try again" when the folders fail, and loads them again', async () => {
    let failures = 1;
    route = (url) => (url.includes('/documents/folders') ? (failures-- > 0 ? json(500, {}) : json(200, { items: [] })) : json(404, {}));
    renderDialog();
    expect(await screen.findByText('Folders could not be loaded. Try again to choose a destination.', {}, { timeout: 10_000 })).toBeInTheDocument();
    expect(confirmButton()).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(confirmButton()).toBeEnabled(), { timeout: 10_000 });
  });

  it('cancels unless it is submitting', () => {
    const first = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(first.onCancel).toHaveBeenCalledTimes(1);
    first.unmount();
    const second = renderDialog({ isSubmitting: true });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(second.onCancel).not.toHaveBeenCalled();
  });
});

describe('promoting a session source', () => {
  it('shows the refusal of an existing path and lets the user confirm again', async () => {
    route = (url) => (url.includes('/documents/folders') ? json(200, { items: [] }) : url.includes('/documents/promote') ? json(409, { error: 'exists' }) : json(404, {}));
    const onPromoted = vi.fn();
    render(<PromoteSourceDialog projectId="p1" projectName="Close" chatId="c1" uploadId="u1" fileName="march.csv" fileBytes={2048} onClose={vi.fn()} onPromoted={onPromoted} />);
    expect(screen.getByText('Everyone with access to Close will see it.')).toBeInTheDocument();
    const confirm = () => document.getElementById('session-source-promote-confirm') as HTMLButtonElement;
    await waitFor(() => expect(confirm()).toBeEnabled(), { timeout: 10_000 });
    fireEvent.click(confirm());
    expect(await screen.findByText('A document already exists at this path.', {}, { timeout: 10_000 })).toBeInTheDocument();
    const promotion = requests.find((request) => request.url.includes('/documents/promote'));
    expect(JSON.parse(promotion?.init?.body as string)).toEqual({ chatId: 'c1', uploadId: 'u1', path: 'march.csv' });
    expect(onPromoted).not.toHaveBeenCalled();
    expect(confirm()).toBeEnabled();
  });
});
