// Ask mode's layer over the window: the outline of the element under the pointer, the guidance
// pill while choosing, and the comment popover of the current draft.
import { MessageSquare, X } from 'lucide-react';
import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type RefObject, type SyntheticEvent } from 'react';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import {
  annotationTargetLabel,
  closeAnnotationComment,
  exitAnnotateMode,
  queueAnnotationDraft,
  setIncludeScreenshot,
  sortedAnnotationDrafts,
} from './annotationOperations';
import { annotationPopoverPosition, canSendAnnotations } from './annotationPopoverPosition';
import { MAX_ANNOTATION_DRAFTS, type AnnotationBounds } from './annotationRecords';
import { useAnnotationDraftComment, useAnnotationSessionPart, type AnnotationDraft, type AnnotationSession } from './annotationSession';
import { ANNOTATION_OVERLAY_TEXTS as TEXTS } from './annotationViewTexts';

export interface AnnotationOverlayProps {
  session: AnnotationSession;
  activeSurfaceToken: string | null;
}

/** The screenshot's object URL, revoked when the image changes or the view goes. */
function useObjectUrl(image: File | undefined): string | null {
  const url = useMemo(() => (image ? URL.createObjectURL(image) : null), [image]);
  useEffect(
    () => () => {
      if (url) URL.revokeObjectURL(url);
    },
    [url],
  );
  return url;
}

/** What the layer itself shows; a comment being typed changes none of it, so the layer stays as it is. */
function useLayerState(session: AnnotationSession) {
  const active = useAnnotationSessionPart(session, (state) => state.active);
  const surfaceVisible = useAnnotationSessionPart(session, (state) => state.surfaceVisible);
  const selecting = useAnnotationSessionPart(session, (state) => state.selecting);
  const hasHighlight = useAnnotationSessionPart(session, (state) => state.highlight !== null);
  const surfaceBounds = useAnnotationSessionPart(session, (state) => state.surfaceBounds);
  const draftId = useAnnotationSessionPart(session, (state) => state.draft?.annotation.id ?? null);
  const draftSurfaceToken = useAnnotationSessionPart(session, (state) => state.draft?.surfaceToken);
  return { active, surfaceVisible, selecting, hasHighlight, surfaceBounds, draftId, draftSurfaceToken };
}

export function AnnotationOverlay({ session, activeSurfaceToken }: AnnotationOverlayProps) {
  const state = useLayerState(session);
  const { draftId, surfaceBounds } = state;
  const here = draftId !== null && (!state.draftSurfaceToken || state.draftSurfaceToken === activeSurfaceToken);
  const showsPopover = here && !state.selecting;

  // Escape leaves ask mode from anywhere, before other handlers see it.
  useEffect(() => {
    if (!state.active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      if (document.activeElement instanceof HTMLElement && document.activeElement.closest('[data-annotation-ui]')) document.activeElement.blur();
      exitAnnotateMode(session);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [session, state.active]);

  if (!state.active || !state.surfaceVisible) return null;
  return (
    <div data-annotation-ui="" data-slot="annotation-overlay" className="pointer-events-none fixed inset-0 z-50">
      {state.hasHighlight ? <Outline session={session} /> : null}
      {(draftId === null || state.selecting || !here) && surfaceBounds ? (
        <div
          data-testid="annotation-guidance"
          className="pointer-events-auto absolute flex -translate-x-1/2 items-center gap-2 rounded-full border bg-popover px-3 py-1 text-sm text-popover-foreground shadow-elev-1"
          style={{ left: surfaceBounds.x + surfaceBounds.width / 2, top: surfaceBounds.y + 8 }}
        >
          <span>{TEXTS.guidance}</span>
          <Button type="button" size="sm" variant="ghost" onClick={() => exitAnnotateMode(session)}>
            {TEXTS.exit} <kbd className="ml-1 text-xs text-muted-foreground">Esc</kbd>
          </Button>
        </div>
      ) : null}
      {showsPopover ? <CommentPopover key={draftId} session={session} /> : null}
    </div>
  );
}

/**
 * The outline over the highlighted element. It follows the pointer at every move, so it is placed
 * straight from the session rather than rendered again: a move costs a few style writes.
 */
function Outline({ session }: { session: AnnotationSession }) {
  const outline = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    let placed: AnnotationBounds | null = null;
    const place = () => {
      const highlight = session.getSnapshot().highlight;
      const style = outline.current?.style;
      if (!highlight || highlight === placed || !style) return;
      placed = highlight;
      style.left = `${String(highlight.x)}px`;
      style.top = `${String(highlight.y)}px`;
      style.width = `${String(highlight.width)}px`;
      style.height = `${String(highlight.height)}px`;
    };
    place();
    return session.subscribe(place);
  }, [session]);
  return <div ref={outline} data-testid="annotation-highlight" className="absolute rounded-sm border-2 border-primary bg-primary/10" />;
}

/** The popover around the comment; typing renders it again only when the comment becomes empty or stops being empty. */
function CommentPopover({ session }: { session: AnnotationSession }) {
  const state = useSyncExternalStore(session.subscribe, session.getSnapshot);
  const draft = state.draft;
  const popover = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLTextAreaElement>(null);
  const [anchor, setAnchor] = useState<AnnotationBounds | null>(state.highlight);
  const [size, setSize] = useState({ width: 320, height: 320 });
  // The last outline seen for this draft stays its anchor once the pointer moves on.
  if (state.highlight && state.highlight !== anchor) setAnchor(state.highlight);

  useLayoutEffect(() => {
    const box = popover.current?.getBoundingClientRect();
    if (box && box.width > 0 && (box.width !== size.width || box.height !== size.height)) setSize({ width: box.width, height: box.height });
    // The comment's text does not change the popover's size (the input has a fixed height), so typing measures nothing.
  }, [size.width, size.height, draft?.captureState, draft?.image, draft?.error, draft?.recapture, state.drafts.length, state.error, state.includeScreenshot, state.busy]);
  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    let escaped = false;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') escaped = true;
    };
    window.addEventListener('keydown', onKey, true);
    input.current?.focus();
    return () => {
      window.removeEventListener('keydown', onKey, true);
      if (!escaped) before?.focus();
    };
  }, []);

  if (!draft) return null;
  const total = sortedAnnotationDrafts(state).length;
  const atLimit = total >= MAX_ANNOTATION_DRAFTS;
  const comment = draft.annotation.comment;
  const placement = annotationPopoverPosition(anchor, size, { width: window.innerWidth, height: window.innerHeight });
  const submit = (event: SyntheticEvent) => {
    event.preventDefault();
    const sender = session.getSnapshot().sender;
    if (!canSendAnnotations(session.getSnapshot()) || !sender) return;
    sender().catch(() => session.update({ error: TEXTS.sendFailed }));
  };
  return (
    <div
      ref={popover}
      role="dialog"
      aria-label={TEXTS.dialog}
      data-testid="annotation-comment"
      data-annotation-ui=""
      className="pointer-events-auto absolute flex w-80 max-w-[20rem] flex-col gap-2 overflow-auto rounded-md border bg-popover p-3 text-sm text-popover-foreground shadow-elev-2"
      style={{ left: placement.left, top: placement.top, maxWidth: Math.min(placement.maxWidth, 320), maxHeight: placement.maxHeight }}
    >
      <form className="flex flex-col gap-2" onSubmit={submit}>
        <div className="flex items-center gap-2">
          <MessageSquare aria-hidden="true" className="size-4" />
          <span className="font-medium">{TEXTS.askAbout}</span>
          {total > 1 ? (
            <span data-testid="annotation-count" className="rounded-full bg-muted px-1.5 text-xs">
              {total}
            </span>
          ) : null}
          <span className="min-w-0 flex-1 truncate text-muted-foreground" title={annotationTargetLabel(draft.annotation.target)}>
            {annotationTargetLabel(draft.annotation.target)}
          </span>
          <Button type="button" size="icon" variant="ghost" aria-label={TEXTS.close} data-testid="annotation-comment-close" onClick={() => closeAnnotationComment(session)}>
            <X aria-hidden="true" />
          </Button>
        </div>
        <CommentInput session={session} draftId={draft.annotation.id} input={input} disabled={state.submitting} />
        <ScreenshotPart
          session={session}
          captureState={draft.captureState}
          image={draft.image}
          error={draft.error}
          recapture={draft.recapture}
          includeScreenshot={state.includeScreenshot}
          submitting={state.submitting}
        />
        {state.error ? (
          <Alert variant="destructive" data-testid="annotation-send-error">
            <AlertDescription>{state.error}</AlertDescription>
          </Alert>
        ) : state.busy ? (
          <p className="text-muted-foreground">{TEXTS.agentWorking}</p>
        ) : null}
        <div className="flex justify-end gap-2">
          <Button
            type="button"
            size="sm"
            variant="outline"
            title={atLimit ? TEXTS.limitReached : undefined}
            disabled={atLimit || state.submitting || comment.trim() === '' || draft.captureState === 'pending'}
            onClick={() => queueAnnotationDraft(session)}
          >
            {TEXTS.askAnother}
          </Button>
          <Button type="submit" size="sm" data-testid="annotation-comment-send" disabled={!canSendAnnotations(state)}>
            {TEXTS.send}
          </Button>
        </div>
      </form>
    </div>
  );
}

interface CommentInputProps {
  session: AnnotationSession;
  draftId: string;
  input: RefObject<HTMLTextAreaElement | null>;
  disabled: boolean;
}

/** The comment's input: the only part of the popover a key typed in it renders again. */
function CommentInput({ session, draftId, input, disabled }: CommentInputProps) {
  const comment = useAnnotationDraftComment(session, draftId);
  return (
    <textarea
      ref={input}
      aria-label={TEXTS.comment}
      data-testid="annotation-comment-input"
      maxLength={4096}
      rows={3}
      placeholder={TEXTS.placeholder}
      disabled={disabled}
      value={comment}
      className="w-full resize-none rounded-sm border bg-background p-2"
      onChange={(event) => session.setDraftComment(draftId, event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.nativeEvent.isComposing) event.preventDefault();
      }}
    />
  );
}

interface ScreenshotPartProps {
  session: AnnotationSession;
  captureState: AnnotationDraft['captureState'];
  image: File | undefined;
  error: string | undefined;
  recapture: (() => void) | undefined;
  includeScreenshot: boolean;
  submitting: boolean;
}

/** The screenshot switch, its preview and the capture's states; a comment being typed leaves it as it is. */
const ScreenshotPart = memo(function ScreenshotPart({ session, captureState, image, error, recapture, includeScreenshot, submitting }: ScreenshotPartProps) {
  const imageUrl = useObjectUrl(image);
  const captureAgain = () => {
    if (recapture) recapture();
    else session.update({ selecting: true, isRecapturing: true, error: TEXTS.selectAgain });
  };
  return (
    <>
      <label className="flex items-center justify-between gap-2">
        <span>{TEXTS.attachScreenshot}</span>
        <input
          type="checkbox"
          role="switch"
          data-testid="annotation-screenshot-toggle"
          checked={includeScreenshot}
          disabled={submitting}
          title={submitting ? TEXTS.waitForSend : undefined}
          onChange={(event) => setIncludeScreenshot(session, event.target.checked)}
        />
      </label>
      {includeScreenshot && captureState === 'pending' ? <p className="text-muted-foreground">{TEXTS.capturing}</p> : null}
      {imageUrl ? (
        <details>
          <summary>{TEXTS.viewScreenshot}</summary>
          <img src={imageUrl} alt={TEXTS.screenshotAlt} className="mt-1 max-h-40 rounded-sm border" />
        </details>
      ) : null}
      {captureState === 'ready' && image && recapture ? (
        <Button type="button" size="sm" variant="outline" onClick={captureAgain}>
          {TEXTS.captureAgain}
        </Button>
      ) : null}
      {captureState === 'failed' ? (
        <Alert variant="destructive" data-testid="annotation-capture-error">
          <AlertDescription>
            <p>{error ?? TEXTS.captureFailed}</p>
            <span className="mt-1 flex gap-2">
              <Button type="button" size="sm" variant="outline" onClick={captureAgain}>
                {TEXTS.captureAgain}
              </Button>
              <Button type="button" size="sm" variant="outline" onClick={() => setIncludeScreenshot(session, false)}>
                {TEXTS.sendWithoutImage}
              </Button>
            </span>
          </AlertDescription>
        </Alert>
      ) : null}
    </>
  );
});
