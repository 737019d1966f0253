import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearResourceCache } from '../../platform/cache';
import { SOURCE_CITATION_OPENED_EVENT } from '../../platform/events';
import { TooltipProvider } from '../../platform/ui';
import { EVIDENCE_UNAVAILABLE, fetchDocumentEvidence, pdfPageUrl, recordOpenedCitation, useCitationTarget } from './documentEvidence';
import { SourceCitation, citationPage } from './SourceCitation';

afterEach(() => {
  vi.unstubAllGlobals();
  clearResourceCache();
});

describe('fetchDocumentEvidence', () => {
  it.each([
    ['a path', '../projects/p1'],
    ['an encoded slash', '0f8fad5b-d9cb-469f-a165-70867728950e%2F..'],
    ['a UUID with a tail', '0f8fad5b-d9cb-469f-a165-70867728950e/x'],
    ['an empty id', ''],
  ])('refuses %s as the upload id without a request', async (_name, uploadId) => {
    const fetchStub = vi.fn<typeof fetch>();
    vi.stubGlobal('fetch', fetchStub);
    await expect(fetchDocumentEvidence(uploadId, 'ev-1')).rejects.toThrow(EVIDENCE_UNAVAILABLE);
    expect(fetchStub).not.toHaveBeenCalled();
  });

  it('reads the project document a cited upload belongs to', async () => {
    vi.stubGlobal('fetch', vi.fn(() => Promise.resolve(Response.json({ text: 'Net 30', projectId: 'p1', documentId: 'd1', location: { kind: 'page', page: 2 } }))));
    await expect(fetchDocumentEvidence('0F8FAD5B-D9CB-469F-A165-70867728950E', 'ev-1')).resolves.toEqual({ text: 'Net 30', projectId: 'p1', documentId: 'd1', location: { kind: 'page', page: 2 } });
  });
});

describe('where an opened citation goes', () => {
  it.each([
    { name: 'a page location gives its page', location: { kind: 'page', page: 9 }, page: 2, expected: 9 },
    { name: 'a page location without a page keeps the link page', location: { kind: 'page' }, page: 2, expected: 2 },
    { name: 'a sheet keeps the link page', location: { kind: 'sheet', sheet: 'Q1' }, page: 3, expected: 3 },
    { name: 'no location keeps the link page', location: undefined, page: 4, expected: 4 },
  ])('$name', ({ location, page, expected }) => {
    expect(citationPage(location, page)).toBe(expected);
  });

  it.each([
    ['page 3 is added as a fragment', 3, 'blob:x/1#page=3'],
    ['page 0 leaves the address', 0, 'blob:x/1'],
  ])('%s', (_name, page, expected) => {
    expect(pdfPageUrl('blob:x/1', page)).toBe(expected);
  });
});

describe('useCitationTarget', () => {
  it('renders again when the same page of the upload is opened twice, and not for another upload', () => {
    const renders: string[] = [];
    function Target() {
      const target = useCitationTarget('upload-a');
      renders.push(target === null ? 'none' : String(target.page));
      return <output>{target === null ? 'none' : `page ${String(target.page)} #${String(target.sequence)}`}</output>;
    }
    render(<Target />);
    expect(screen.getByRole('status')).toHaveTextContent('none');
    act(() => void recordOpenedCitation('upload-a', 4));
    const first = screen.getByRole('status').textContent;
    act(() => void recordOpenedCitation('upload-b', 7));
    expect(screen.getByRole('status').textContent).toBe(first);
    act(() => void recordOpenedCitation('upload-a', 4));
    expect(screen.getByRole('status').textContent).not.toBe(first);
    expect(screen.getByRole('status')).toHaveTextContent(/^page 4 #/);
    expect(renders).toEqual(['none', '4', '4']);
  });
});

describe('the citation chips of one fragment', () => {
  const UPLOAD = '0f8fad5b-d9cb-469f-a165-70867728950e';

  /** A fetch whose answers wait until `answer` is called; it records each request's signal. */
  function heldFetch() {
    const signals: AbortSignal[] = [];
    let answer: (body: unknown) => void = () => undefined;
    const fetchStub = vi.fn((_input: RequestInfo | URL, init?: RequestInit) => {
      if (init?.signal) signals.push(init.signal);
      return new Promise<Response>((resolve) => {
        answer = (body) => resolve(Response.json(body));
      });
    });
    vi.stubGlobal('fetch', fetchStub);
    return { fetchStub, signals, answer: (body: unknown) => answer(body) };
  }

  function renderChips(count: number) {
    return render(
      <TooltipProvider>
        {Array.from({ length: count }, (_, index) => (
          <SourceCitation key={index} uploadId={UPLOAD} page={2} evidenceId="ev-1">
            {`Contract ${String(index + 1)}`}
          </SourceCitation>
        ))}
      </TooltipProvider>,
    );
  }

  it('share one load, and a chip opened while it runs opens at the fragment once it answers', async () => {
    const { fetchStub, answer } = heldFetch();
    const opened = vi.fn<(event: Event) => void>();
    window.addEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
    try {
      renderChips(2);
      const [first, second] = screen.getAllByRole('button');
      fireEvent.mouseEnter(first!);
      fireEvent.click(second!);
      await waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
      expect(opened).not.toHaveBeenCalled();
      answer({ text: 'Net 30', name: 'Contract', location: { kind: 'page', page: 9 } });
      await waitFor(() => expect(opened).toHaveBeenCalledTimes(1));
      expect((opened.mock.calls[0]?.[0] as CustomEvent).detail).toMatchObject({ uploadId: UPLOAD, page: 9, evidenceId: 'ev-1', text: 'Net 30' });
      // Opened again, the chip uses the fragment it holds.
      fireEvent.click(second!);
      expect(opened).toHaveBeenCalledTimes(2);
      expect(fetchStub).toHaveBeenCalledTimes(1);
    } finally {
      window.removeEventListener(SOURCE_CITATION_OPENED_EVENT, opened);
    }
  });

  it('drop the load when the chips go before it answers', async () => {
    const { fetchStub, signals } = heldFetch();
    const { unmount } = renderChips(1);
    fireEvent.focus(screen.getByRole('button'));
    await waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
    unmount();
    expect(signals[0]?.aborted).toBe(true);
  });
});
