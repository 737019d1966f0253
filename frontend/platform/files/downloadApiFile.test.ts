import { afterEach, describe, expect, it, vi } from 'vitest';
import { downloadApiFile } from './downloadApiFile';

describe('downloadApiFile', () => {
  afterEach(() => vi.restoreAllMocks());

  it('fetches through the given request function and saves the body under the name through a download link', async () => {
    const saved: { name: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push({ name: this.download, href: this.href });
    });
    const blobs: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      blobs.push(blob as Blob);
      return 'blob:saved';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    const fetch = vi.fn(() => Promise.resolve(new Response('a,b\n1,2\n', { headers: { 'Content-Type': 'text/csv' } })));

    await downloadApiFile('https://api.example/projects/p/documents/d/content?download=1', 'jan.csv', { fetch });

    expect(fetch).toHaveBeenCalledWith('https://api.example/projects/p/documents/d/content?download=1', expect.objectContaining({ method: 'GET' }));
    expect(saved).toEqual([{ name: 'jan.csv', href: 'blob:saved' }]);
    expect(await blobs[0]!.text()).toBe('a,b\n1,2\n');
  });

  it('saves nothing when the answer is a failure', async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click');
    const fetch = vi.fn(() => Promise.resolve(new Response('{"message":"gone"}', { status: 404 })));
    await expect(downloadApiFile('https://api.example/x', 'x.csv', { fetch, readError: () => new Error('not found') })).rejects.toThrow('not found');
    expect(click).not.toHaveBeenCalled();
  });
});
