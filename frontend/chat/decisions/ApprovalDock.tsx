// The dock above the composer that asks the user to authorize one exact action of the agent: the
// question, its risk and consequences, the files of a batch (each can be left out), and the two
// answers. Rejecting asks why. It draws nothing unless the request is pending.
import { ArrowUp, Check, LoaderCircle, ShieldCheck, X } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { Button, mergeClassNames } from '../../platform/ui';
import { useTurnFileSummaries } from '../sources/useTurnFiles';
import { useChatActivityTexts, type ChatActivityTexts } from '../thread/chatActivityTexts';
import { batchFileKey, type AgentAuthorization, type ApprovalSelection } from './agentAuthorization';
import { batchSelection, batchSummary } from './approvalBatch';
import { DockCollapseToggle } from './DockCollapseToggle';
import { FreeTextLimitCounter } from './FreeTextLimitCounter';
import { MAX_DECISION_TEXT_LENGTH } from './decisionAnswer';
import './decisionDock.css';

export interface ApprovalDockProps {
  authorization: AgentAuthorization;
  /** A decision call runs. */
  busy: boolean;
  chatId: string;
  /** The kept files when some of the batch were left out, else nothing. */
  onApprove: (selection?: ApprovalSelection) => void;
  /** The trimmed reason. */
  onReject: (reason: string) => void;
}


function RiskLine({ authorization, texts, consequence }: { authorization: AgentAuthorization; texts: ChatActivityTexts; consequence?: string }) {
  const reversibility = authorization.reversible ? texts.activity.reversible : texts.activity.notAutomaticallyReversible;
  return (
    <p className="text-xs text-muted-foreground">
      <span className="font-medium text-foreground">{texts.activity.approvalRisk(authorization.risk)}</span>
      {' · '}
      {reversibility}.{consequence ? <span className="whitespace-pre-line"> {consequence}</span> : null}
    </p>
  );
}

/** The consequence with its known sentences translated; with batch files, only its first paragraph. */
function consequenceText(authorization: AgentAuthorization, texts: ChatActivityTexts): string {
  const hasBatch = (authorization.batchFiles?.length ?? 0) > 0;
  const text = hasBatch ? (authorization.consequence.split(/\n\s*\n/)[0] ?? '') : authorization.consequence;
  return texts.authorizationConsequence(text.trim());
}

/** The dock of one request; the caller keys it by the request's id, so everything resets with a new request. */
function PendingApprovalDock({ authorization, busy, chatId, onApprove, onReject }: ApprovalDockProps) {
  const texts = useChatActivityTexts();
  const baseId = useId();
  const turnFiles = useTurnFileSummaries(chatId);
  const [firstDestinations, setFirstDestinations] = useState<ReadonlyMap<string, string>>(() => new Map());
  const [unchecked, setUnchecked] = useState<ReadonlySet<string>>(() => new Set());
  const [collapsed, setCollapsed] = useState(false);
  const [listOpen, setListOpen] = useState(false);
  const [rejecting, setRejecting] = useState(false);
  const [reason, setReason] = useState('');
  const reasonRef = useRef<HTMLTextAreaElement>(null);
  const approveRef = useRef<HTMLButtonElement>(null);
  const rejectRef = useRef<HTMLButtonElement>(null);
  const batch = authorization.batchFiles ?? [];

  // Each file's destination as the dock first saw it.
  const unseen = batch.filter((file) => !firstDestinations.has(file.uploadId) && turnFiles.has(file.uploadId));
  if (unseen.length > 0) {
    const next = new Map(firstDestinations);
    for (const file of unseen) next.set(file.uploadId, turnFiles.get(file.uploadId)?.destination ?? '');
    setFirstDestinations(next);
  }

  const selection = batchSelection(batch, turnFiles, firstDestinations, unchecked);
  const noneKept = batch.length > 0 && selection.kept.length === 0;
  const summary = batchSummary(selection.listed, turnFiles, texts.turnFiles);
  const showList = summary === null || listOpen;
  const trimmed = reason.trim();
  const canReject = !busy && trimmed !== '' && reason.length <= MAX_DECISION_TEXT_LENGTH;

  useEffect(() => {
    if (rejecting) reasonRef.current?.focus();
  }, [rejecting]);

  const approve = () => {
    if (busy || noneKept || rejecting) return;
    onApprove(selection.partial ? { files: selection.kept } : undefined);
  };
  const submitRejection = () => {
    if (canReject) onReject(trimmed);
  };
  const cancelRejection = () => {
    setRejecting(false);
    setReason('');
    // The button returns once the form is gone.
    requestAnimationFrame(() => rejectRef.current?.focus());
  };
  const toggleFile = (key: string) =>
    setUnchecked((current) => {
      const next = new Set(current);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });

  const bodyId = `${baseId}-body`;
  const approveLabel = selection.partial && batch.length > 0 ? texts.activity.approveSelectedFiles(selection.kept.length, batch.length) : texts.activity.approve;
  const consequence = consequenceText(authorization, texts);

  return (
    <fieldset
      data-slot="decision-dock"
      data-testid="approval-dock"
      aria-busy={busy}
      className="flex max-h-[min(70vh,36rem)] min-w-0 flex-col overflow-hidden rounded-surface border border-border bg-card text-sm shadow-elev-1"
    >
      <legend className="sr-only">{texts.activity.approvalNeeded}</legend>
      <div className="flex items-start gap-2 border-b border-border px-3 py-2">
        {collapsed ? (
          <div className="flex min-w-0 flex-1 flex-col gap-0.5">
            <span className="truncate font-medium" title={authorization.summary}>
              {authorization.summary}
            </span>
            <RiskLine authorization={authorization} texts={texts} />
          </div>
        ) : (
          <span className="flex min-w-0 flex-1 items-center gap-1.5 font-medium">
            <ShieldCheck aria-hidden="true" className="size-4 shrink-0 text-primary" />
            {texts.activity.approvalRequestTitle}
          </span>
        )}
        <DockCollapseToggle
          collapsed={collapsed}
          bodyId={bodyId}
          collapseLabel={texts.decision.collapseApproval}
          expandLabel={texts.decision.expandApproval}
          onToggle={() => setCollapsed((value) => !value)}
        />
      </div>
      <div id={bodyId} hidden={collapsed} inert={collapsed} className="flex min-h-0 flex-col">
        <div className="flex min-h-0 flex-col gap-3 overflow-y-auto p-3">
          <p className="font-medium whitespace-pre-line">{authorization.summary}</p>
          <RiskLine authorization={authorization} texts={texts} consequence={consequence} />
          {summary !== null ? (
            <div className="flex flex-wrap items-center gap-2 text-xs">
              <span data-testid="approval-batch-summary">{summary}</span>
              <Button type="button" size="sm" variant="link" className="h-auto p-0 text-xs" aria-expanded={listOpen} onClick={() => setListOpen((open) => !open)}>
                {listOpen ? texts.turnFiles.hideFiles : texts.turnFiles.seeAllFiles(selection.listed.length)}
              </Button>
            </div>
          ) : null}
          {selection.listed.length > 0 && showList ? (
            <fieldset className="flex max-h-48 flex-col gap-1 overflow-y-auto rounded-lg border border-border p-2">
              <legend className="px-1 text-xs text-muted-foreground">{texts.activity.batchFilesLegend}</legend>
              {selection.listed.map((file) => {
                const key = batchFileKey(file);
                const inputId = `${baseId}-file-${key}`;
                const place = [file.nodeId, file.event].filter((part) => part !== undefined).join(' · ');
                return (
                  <label key={key} htmlFor={inputId} className="flex cursor-pointer items-start gap-2 rounded px-1 py-0.5 hover:bg-accent">
                    <input
                      id={inputId}
                      type="checkbox"
                      checked={!unchecked.has(key)}
                      disabled={busy}
                      onChange={() => toggleFile(key)}
                      className="mt-0.5 size-4 shrink-0 accent-primary focus-visible:outline-2 focus-visible:outline-ring"
                    />
                    <span className="min-w-0 flex-1 break-words">
                      <span className="font-medium">{file.filename ?? file.uploadId}</span>
                      {place !== '' ? <span className="text-muted-foreground"> {place}</span> : null}
                      {file.alreadyProcessed === true ? <span className="text-muted-foreground"> — {texts.activity.alreadyProcessedFile}</span> : null}
                    </span>
                  </label>
                );
              })}
            </fieldset>
          ) : null}
          {noneKept ? (
            <p role="alert" className="text-xs text-destructive">
              {texts.activity.selectAtLeastOneFile}
            </p>
          ) : null}
          <div className="grid grid-cols-1 gap-1.5">
            <button
              ref={approveRef}
              type="button"
              data-testid="approval-approve"
              disabled={busy || noneKept || rejecting}
              onClick={approve}
              className="flex items-center gap-2 rounded-lg border border-border p-2 text-left hover:bg-accent focus-visible:outline-2 focus-visible:outline-ring disabled:cursor-not-allowed disabled:opacity-60 disabled:hover:bg-transparent"
            >
              <Check aria-hidden="true" className="size-4 shrink-0 text-primary" />
              <span className="flex-1 font-medium">{approveLabel}</span>
              <span aria-hidden="true" className="rounded border border-border px-1 text-xs text-muted-foreground tabular-nums">
                1
              </span>
            </button>
            {rejecting ? (
              <div className="flex flex-col gap-1 rounded-lg border border-border p-2">
                <div className="flex items-end gap-2">
                  <label htmlFor={`${baseId}-reason`} className="sr-only">
                    {texts.activity.rejectionPrompt}
                  </label>
                  <textarea
                    ref={reasonRef}
                    id={`${baseId}-reason`}
                    rows={1}
                    value={reason}
                    placeholder={texts.activity.rejectionPrompt}
                    disabled={busy}
                    aria-describedby={`${baseId}-counter`}
                    onChange={(event) => setReason(event.target.value)}
                    onKeyDown={(event) => {
                      if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
                      event.preventDefault();
                      submitRejection();
                    }}
                    className="field-sizing-content max-h-40 min-h-9 w-full resize-none rounded-lg border border-input bg-control-background px-3 py-2 text-sm focus-visible:outline-2 focus-visible:outline-ring disabled:opacity-60"
                  />
                  <Button type="button" size="icon" className="size-9 shrink-0 rounded-full" aria-label={texts.activity.reject} title={texts.activity.reject} disabled={!canReject} onClick={submitRejection}>
                    <ArrowUp aria-hidden="true" />
                  </Button>
                </div>
                <FreeTextLimitCounter id={`${baseId}-counter`} length={reason.length} />
                <Button type="button" size="sm" variant="ghost" className="self-start" onClick={cancelRejection}>
                  {texts.activity.cancelRejection}
                </Button>
              </div>
            ) : (
              <button
                ref={rejectRef}
                type="button"
                data-testid="approval-reject"
                disabled={busy}
                onClick={() => setRejecting(true)}
                className="flex items-center gap-2 rounded-lg border border-border p-2 text-left hover:bg-accent focus-visible:outline-2 focus-visible:outline-ring disabled:cursor-not-allowed disabled:opacity-60 disabled:hover:bg-transparent"
              >
                <X aria-hidden="true" className="size-4 shrink-0 text-destructive" />
                <span className="flex flex-1 flex-col">
                  <span className="font-medium">{texts.activity.reject}</span>
                  <span className="text-xs text-muted-foreground">{texts.activity.rejectionPrompt}</span>
                </span>
                <span aria-hidden="true" className="rounded border border-border px-1 text-xs text-muted-foreground tabular-nums">
                  2
                </span>
              </button>
            )}
          </div>
          {busy ? (
            <p role="status" className={mergeClassNames('flex items-center gap-2 text-xs text-muted-foreground')}>
              <LoaderCircle aria-hidden="true" className="size-3.5 motion-safe:animate-spin" />
              {texts.activity.processingDecision}
            </p>
          ) : null}
        </div>
      </div>
    </fieldset>
  );
}

export function ApprovalDock(props: ApprovalDockProps) {
  if (props.authorization.status !== 'pending') return null;
  return <PendingApprovalDock key={props.authorization.id} {...props} />;
}
