// A PDF drawn page by page into canvases inside a scrolling box, from bytes the page already holds
// (the page's policy admits no frames of blob: addresses). The renderer loads with the first PDF;
// each page is drawn when it comes near the view. A cited page is scrolled to whenever it is
// opened again, the same page too.
import { useEffect, useRef, useState } from 'react';
import { mergeClassNames } from '../ui/mergeClassNames';
import { Skeleton } from '../ui/Skeleton';
import { onDemandModule } from '../routing/onDemandModule';
import type { PdfDocument } from './pdfDocument';

const pdfRenderer = onDemandModule(() => import('./pdfDocument'));

/** The width pages are drawn at when the box cannot be measured. */
const FALLBACK_PAGE_WIDTH = 800;

export interface PdfPageTarget {
  page: number;
  /** Changes with every opening, so the same page opened again scrolls again. */
  sequence: number;
}

export interface PdfPagesViewProps {
  file: Blob;
  /** The document's name: the box's accessible name and title. */
  title: string;
  target?: PdfPageTarget | null;
  /** The file could not be read or a page not drawn. */
  onFailed: () => void;
  className?: string;
}

export function PdfPagesView({ file, title, target = null, onFailed, className }: PdfPagesViewProps) {
  const [opened, setOpened] = useState<{ file: Blob; pdf: PdfDocument } | null>(null);
  const failed = useRef(onFailed);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    failed.current = onFailed;
  }, [onFailed]);

  useEffect(() => {
    let live = true;
    let pdf: PdfDocument | null = null;
    pdfRenderer
      .load()
      .then((renderer) => renderer.openPdfDocument(file))
      .then(
        (document) => {
          if (!live) {
            document.destroy();
            return;
          }
          pdf = document;
          setOpened({ file, pdf: document });
        },
        () => {
          if (live) failed.current();
        },
      );
    return () => {
      live = false;
      pdf?.destroy();
    };
  }, [file]);

  const pdf = opened?.file === file ? opened.pdf : null;

  useEffect(() => {
    if (pdf === null || target === null) return;
    box.current?.querySelector(`[data-pdf-page="${String(target.page)}"]`)?.scrollIntoView({ block: 'start' });
  }, [pdf, target]);

  return (
    <div
      ref={box}
      role="region"
      aria-label={title}
      title={title}
      aria-busy={pdf === null}
      tabIndex={0}
      data-slot="pdf-pages"
      className={mergeClassNames('flex min-h-[28rem] flex-col items-center gap-4 overflow-auto rounded-md bg-muted/40 p-4 focus-visible:outline-2 focus-visible:outline-ring', className)}
    >
      {pdf === null ? (
        <Skeleton className="h-[26rem] w-full max-w-3xl" />
      ) : (
        Array.from({ length: pdf.pageCount }, (_, index) => <PdfPage key={index + 1} pdf={pdf} pageNumber={index + 1} box={box} onFailed={() => failed.current()} />)
      )}
    </div>
  );
}

interface PdfPageProps {
  pdf: PdfDocument;
  pageNumber: number;
  box: React.RefObject<HTMLDivElement | null>;
  onFailed: () => void;
}

function PdfPage({ pdf, pageNumber, box, onFailed }: PdfPageProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    const element = canvas.current;
    if (element === null) return undefined;
    let live = true;
    const draw = () => {
      const width = Math.min((box.current?.clientWidth ?? 0) - 32, 1200);
      pdf.renderPage(pageNumber, element, width > 0 ? width : FALLBACK_PAGE_WIDTH).then(
        () => live && setDrawn(true),
        () => live && onFailed(),
      );
    };
    if (typeof IntersectionObserver === 'undefined') {
      draw();
      return () => {
        live = false;
      };
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        draw();
      },
      { root: box.current, rootMargin: '100% 0px' },
    );
    observer.observe(element);
    return () => {
      live = false;
      observer.disconnect();
    };
    // The page is drawn once per document; a failure is reported through the latest callback.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pdf, pageNumber]);
  return (
    <div data-pdf-page={pageNumber} data-drawn={drawn || undefined} className="w-full max-w-[1200px] shrink-0">
      <canvas ref={canvas} aria-hidden="true" className={mergeClassNames('mx-auto block bg-white shadow-sm', drawn ? '' : 'aspect-[1/1.3] w-full')} />
    </div>
  );
}
