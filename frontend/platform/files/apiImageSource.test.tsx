import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiRoute } from '../api/apiRoute';
import { useApiImageSource } from './apiImageSource';

function Shown({ source, desktopSession }: { source: string; desktopSession: boolean }) {
  const shown = useApiImageSource(source, desktopSession);
  return <output>{shown.state === 'ready' ? shown.src : shown.state}</output>;
}

function stubObjectUrls() {
  const revoke = vi.fn();
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: vi.fn(() => 'blob:http://localhost/image-1'), revokeObjectURL: revoke }));
  return revoke;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('a reply image served by the API', () => {
  it('inside the desktop shell is fetched through the request function and shown from a blob: address, released when gone', async () => {
    const revoke = stubObjectUrls();
    const fetchStub = vi.fn<typeof fetch>(() => Promise.resolve(new Response('png', { status: 200, headers: { 'Content-Type': 'image/png' } })));
    vi.stubGlobal('fetch', fetchStub);
    const view = render(<Shown source="/api/uploads/u1/preview.png" desktopSession />);
    expect(screen.getByRole('status')).toHaveTextContent('loading');
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('blob:http://localhost/image-1'));
    expect(fetchStub).toHaveBeenCalledTimes(1);
    expect(fetchStub.mock.calls[0]?.[0]).toBe(apiRoute('uploads', 'u1', 'preview.png'));
    view.unmount();
    expect(revoke).toHaveBeenCalledWith('blob:http://localhost/image-1');
  });

  it.each([
    ['an error status', () => new Response('gone', { status: 404 })],
    ['an answer that is not an image', () => new Response('<html></html>', { status: 200, headers: { 'Content-Type': 'text/html' } })],
    ['a failed request', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('shows the placeholder after %s', async (_name, answer) => {
    stubObjectUrls();
    vi.stubGlobal('fetch', vi.fn(answer));
    render(<Shown source="/api/uploads/u1/preview.png" desktopSession />);
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('failed'));
  });

  it.each([
    ['in a browser, an API path', '/api/uploads/u1/preview.png', false],
    ['in the shell, another path', '/images/chart.png', true],
    ['in the shell, a blob: address', 'blob:http://localhost/abc', true],
  ])('%s is shown as it stands, without a request', (_name, source, desktopSession) => {
    const fetchStub = vi.fn();
    vi.stubGlobal('fetch', fetchStub);
    render(<Shown source={source} desktopSession={desktopSession} />);
    expect(screen.getByRole('status')).toHaveTextContent(source);
    expect(fetchStub).not.toHaveBeenCalled();
  });
});
