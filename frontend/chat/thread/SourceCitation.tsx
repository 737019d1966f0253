// An inline citation of a reply: a chip naming the source and page that previews the cited
// fragment and opens the source at that page.
import { useEffect, useEffectEvent, useMemo, useRef, useState, type ReactNode } from 'react';
import { FileText } from 'lucide-react';
import { useResource } from '../../platform/cache';
import { SOURCE_CITATION_OPENED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { useApiImageSource } from '../../platform/files';
import { FOCUS_RING_CLASSES, Tooltip, TooltipContent, TooltipTrigger, mergeClassNames } from '../../platform/ui';
import { DOCUMENT_EVIDENCE, recordOpenedCitation, type DocumentEvidence, type EvidenceLocation, type EvidenceRef } from './documentEvidence';
import { MARKDOWN_TEXTS } from './markdownTexts';
import { allowedImageSource } from './markdownUrls';

export interface SourceCitationProps {
  uploadId: string;
  page: number;
  evidenceId?: string | undefined;
  children?: ReactNode;
}

export interface CitationChip {
  /** The chip's text. */
  text: string;
  /** The source's name, "Source" when the text names none. */
  name: string;
  label: string;
}

const PAGE_REFERENCE = /^pp?\.\s*\d+(?:\s*[-–]\s*\d+)?$/i;
const PAGE_SUFFIX = /\s*(?:,|·|—|-)\s*(?:page|p\.|p)\s*\d+\s*$/i;

/** The chip's text, source name and accessible label, from the link's text and page. */
export function citationChip(linkText: string, page: number): CitationChip {
  const text = linkText.trim();
  if (PAGE_REFERENCE.test(text)) return { text, name: MARKDOWN_TEXTS.source, label: `Open source at page ${page}` };
  const name = text.replace(PAGE_SUFFIX, '').trim() || MARKDOWN_TEXTS.source;
  return { text: `${name} · p. ${page}`, name, label: `Open ${name} at page ${page}` };
}

/** Where in the document the fragment stands, as the preview names it. */
export function evidenceLocationText(location: EvidenceLocation | undefined, page: number): string {
  if (!location) return `Page ${page}`;
  switch (location.kind) {
    case 'page':
      return `Page ${location.page ?? page}`;
    case 'sheet':
      return [location.sheet, location.range].filter(Boolean).join(' · ') || `Page ${page}`;
    case 'text':
      return location.section ?? `Page ${page}`;
    default:
      return 'Image';
  }
}

/** The page an opening goes to: the location's page for a page location, else the link's. */
export function citationPage(location: EvidenceLocation | undefined, page: number): number {
  return location?.kind === 'page' && location.page !== undefined ? location.page : page;
}

function textOf(node: ReactNode): string {
  if (typeof node === 'string' || typeof node === 'number') return String(node);
  if (Array.isArray(node)) return node.map(textOf).join('');
  return '';
}

type EvidenceState = { status: 'idle' } | { status: 'loading' } | { status: 'loaded'; evidence: DocumentEvidence } | { status: 'failed' };

export function SourceCitation({ uploadId, page, evidenceId, children }: SourceCitationProps) {
  const chip = citationChip(textOf(children), page);
  // The fragment loads once the chip is hovered, focused, touched or opened.
  const [asked, setAsked] = useState(false);
  const ref = useMemo<EvidenceRef | null>(() => (asked && evidenceId !== undefined ? { uploadId, evidenceId } : null), [asked, uploadId, evidenceId]);
  const { state: loadState } = useResource(DOCUMENT_EVIDENCE, ref);
  const evidence: EvidenceState =
    ref === null
      ? { status: 'idle' }
      : loadState.status === 'ready'
        ? { status: 'loaded', evidence: loadState.data }
        : loadState.status === 'error'
          ? { status: 'failed' }
          : { status: 'loading' };
  const touchLoaded = useRef(false);
  // Openings asked for while the fragment loads, made once it has answered.
  const waitingOpens = useRef(0);

  const load = () => {
    if (evidenceId !== undefined) setAsked(true);
  };

  const open = (loaded: DocumentEvidence | null) => {
    const target = citationPage(loaded?.location, page);
    recordOpenedCitation(uploadId, target);
    const detail = { uploadId, page: target, name: loaded?.name ?? chip.name };
    dispatchWindowEvent(
      SOURCE_CITATION_OPENED_EVENT,
      loaded && evidenceId !== undefined ? { ...detail, evidenceId, ...loaded } : detail,
    );
  };

  const onActivate = () => {
    if (touchLoaded.current) {
      // The first touch only showed the preview.
      touchLoaded.current = false;
      return;
    }
    if (evidenceId === undefined || evidence.status === 'failed') open(null);
    else if (evidence.status === 'loaded') open(evidence.evidence);
    else {
      waitingOpens.current += 1;
      load();
    }
  };

  const onTouchStart = () => {
    if (evidenceId !== undefined && evidence.status === 'idle') {
      touchLoaded.current = true;
      load();
    }
  };

  const settled = evidence.status === 'loaded' ? evidence.evidence : evidence.status === 'failed' ? null : undefined;
  const openWaiting = useEffectEvent((loaded: DocumentEvidence | null) => {
    for (; waitingOpens.current > 0; waitingOpens.current -= 1) open(loaded);
  });
  useEffect(() => {
    if (settled !== undefined) openWaiting(settled);
  }, [settled]);

  const button = (
    <button
      type="button"
      data-slot="source-citation"
      aria-label={chip.label}
      onClick={onActivate}
      onMouseEnter={load}
      onFocus={load}
      onTouchStart={onTouchStart}
      className={mergeClassNames(
        'mx-0.5 inline-flex max-w-[16rem] items-center gap-1 rounded-full border border-border bg-muted px-2 py-px align-baseline text-xs font-medium text-foreground hover:bg-accent',
        FOCUS_RING_CLASSES,
      )}
    >
      <FileText aria-hidden="true" className="size-3 shrink-0" />
      <span className="truncate">{chip.text}</span>
    </button>
  );
  if (evidenceId === undefined) return button;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent className="max-w-sm">
        <EvidencePreview state={evidence} name={chip.name} page={page} />
      </TooltipContent>
    </Tooltip>
  );
}

function EvidencePreview({ state, name, page }: { state: EvidenceState; name: string; page: number }) {
  if (state.status === 'idle') return <span>{MARKDOWN_TEXTS.evidenceIdle}</span>;
  if (state.status === 'loading') return <span>{MARKDOWN_TEXTS.evidenceLoading}</span>;
  if (state.status === 'failed') return <span>{MARKDOWN_TEXTS.evidenceFailed}</span>;
  const { evidence } = state;
  return (
    <div data-slot="evidence-preview" className="flex flex-col gap-1 text-left">
      <span className="font-medium">{`${evidence.name ?? name} · ${evidenceLocationText(evidence.location, page)}`}</span>
      {evidence.documentPath ? <span className="opacity-80">{evidence.documentPath}</span> : null}
      {evidence.viewerKind === 'image' && evidence.previewUrl ? <EvidenceImage src={evidence.previewUrl} /> : null}
      <mark className="rounded-sm bg-yellow-200/80 px-0.5 text-black">{evidence.text}</mark>
    </div>
  );
}

function EvidenceImage({ src }: { src: string }) {
  // The same rule as a reply's images: only this page's own addresses load.
  const allowed = allowedImageSource(src, window.location.origin);
  return allowed ? <EvidenceRegion source={allowed} /> : null;
}

/** The cited region's picture; an API path inside the desktop shell is fetched with the session. */
function EvidenceRegion({ source }: { source: string }) {
  const shown = useApiImageSource(source);
  if (shown.state !== 'ready') return null;
  return <img src={shown.src} alt="" referrerPolicy="no-referrer" loading="lazy" className="max-h-40 max-w-full rounded-sm" />;
}
