// Stand-ins the viewers' tests share. A PDF of three pages whose pages only note that they were
// drawn (jsdom has no canvas for the PDF reader), mocked in place of the platform's PDF module with
//   vi.mock('<path>/platform/viewers/pdfDocument', async () => (await import('<path>/testing/viewerStandIns')).pdfDocumentStandIn);
// and object URLs noted instead of made, so a test sees which ones a view made and let go.
import { beforeEach, vi } from 'vitest';

/** How often the stand-in PDF was opened and which pages were drawn, in order; reset before each test. */
export const pdfStandIn = { opened: 0, rendered: [] as number[] };

export const pdfDocumentStandIn = {
  openPdfDocument: () => {
    pdfStandIn.opened += 1;
    return Promise.resolve({
      pageCount: 3,
      renderPage: (page: number) => {
        pdfStandIn.rendered.push(page);
        return Promise.resolve();
      },
      destroy: () => undefined,
    });
  },
};

beforeEach(() => {
  pdfStandIn.opened = 0;
  pdfStandIn.rendered = [];
});

/**
 * Before each test of the file, `URL.createObjectURL` answers "blob:http://localhost/<n>" and both it
 * and `URL.revokeObjectURL` note the address in the record answered (the test file restores mocks).
 */
export function recordObjectUrls(): { created: string[]; revoked: string[] } {
  const objectUrls = { created: [] as string[], revoked: [] as string[] };
  beforeEach(() => {
    objectUrls.created = [];
    objectUrls.revoked = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation(() => {
      const url = `blob:http://localhost/${String(objectUrls.created.length + 1)}`;
      objectUrls.created.push(url);
      return url;
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => void objectUrls.revoked.push(url));
  });
  return objectUrls;
}
