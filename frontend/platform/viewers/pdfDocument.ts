// The PDF renderer, loaded on demand with the first PDF shown. Its worker is a script of the app
// itself, built with the app, so it runs under the page's own origin; one worker serves every
// document. The renderer never evaluates code from a file.
import { GlobalWorkerOptions, getDocument } from 'pdfjs-dist';
import PdfWorker from 'pdfjs-dist/build/pdf.worker.min.mjs?worker';

GlobalWorkerOptions.workerPort = new PdfWorker({ name: 'pdf-renderer' });

export interface PdfDocument {
  pageCount: number;
  /** Draws the page (from 1) into the canvas at the given width in CSS pixels. */
  renderPage: (pageNumber: number, canvas: HTMLCanvasElement, width: number) => Promise<void>;
  destroy: () => void;
}

export async function openPdfDocument(file: Blob): Promise<PdfDocument> {
  const data = new Uint8Array(await file.arrayBuffer());
  const task = getDocument({ data, isEvalSupported: false });
  const pdf = await task.promise;
  return {
    pageCount: pdf.numPages,
    async renderPage(pageNumber, canvas, width) {
      const page = await pdf.getPage(pageNumber);
      const scale = width / page.getViewport({ scale: 1 }).width;
      const pixelRatio = window.devicePixelRatio || 1;
      const viewport = page.getViewport({ scale: scale * pixelRatio });
      const context = canvas.getContext('2d');
      if (context === null) throw new Error('The canvas gave no drawing context.');
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      canvas.style.width = `${String(Math.floor(viewport.width / pixelRatio))}px`;
      canvas.style.height = `${String(Math.floor(viewport.height / pixelRatio))}px`;
      await page.render({ canvasContext: context, viewport }).promise;
    },
    destroy: () => void task.destroy(),
  };
}
