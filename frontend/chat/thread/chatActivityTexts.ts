// The chat's activity texts of one language as one bundle, for views and workflows that show the
// agent's work, and code outside components. One bundle per language is built once and kept.
import { useMemo } from 'react';
import { fixedTexts, isUiLanguageLoaded, toSupportedLanguage, useUiLanguage, type UiLanguage } from '../../platform/i18n';

/**
 * The consequence sentences that an authorization may carry, by the key of their translation; the
 * English texts of these keys are the sentences as the server writes them.
 */
export const CONSEQUENCE_KEYS = ['changeData', 'changeState', 'feedbackReport', 'privateMemory', 'sharedMemory', 'forgetMemory'] as const;

export type ResourceStatus = 'read' | 'partial' | 'pending' | 'failed';

const RISK_LEVELS = new Set(['low', 'moderate', 'high']);
const DOCUMENT_KINDS = new Set([
  'policy_contract',
  'bank_statement',
  'card_settlement',
  'ledger_export',
  'invoice',
  'report',
  'other',
  'payment_processor_report',
  'payout_remittance',
  'accounts_receivable',
  'accounts_payable',
  'payroll',
  'fx_rates',
  'fee_schedule',
  'chargebacks_disputes',
  'tax_report',
  'master_data',
]);
const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'] as const;

export interface ChatActivityTexts {
  language: UiLanguage;
  activity: {
    agentAction: (count: number) => string;
    actionStopped: string;
    awaitingApproval: string;
    actionFailedFile: (name: string) => string;
    actionFailedFiles: (count: number) => string;
    actionRunning: string;
    actionCompleted: string;
    actionFailed: string;
    contactSupport: string;
    reference: string;
    reviewAndRetry: string;
    retry: string;
    /** The risk line; "low", "moderate" and "high" are translated, any other level shows as it is. */
    approvalRisk: (level: string) => string;
    approvalNeeded: string;
    approvalRequestTitle: string;
    reversible: string;
    notAutomaticallyReversible: string;
    approve: string;
    reject: string;
    rejectionPrompt: string;
    cancelRejection: string;
    processingDecision: string;
    batchFilesLegend: string;
    approveSelectedFiles: (selected: number, total: number) => string;
    selectAtLeastOneFile: string;
    alreadyProcessedFile: string;
    indicator: { reconnecting: string; preparing: string; working: string };
  };
  session: {
    executeApprovedPlan: (objective: string) => string;
    approvalExpired: string;
    approvalNewTurn: string;
    approvalSuperseded: string;
    approvalSettledByEffect: string;
    approvalAlreadyConsumed: string;
    approvalAlreadyRejected: string;
    approvalAlreadyApproved: string;
    approvalDecisionFailed: string;
    approvalRenewalFailed: string;
  };
  expiredApproval: { waitForRequest: string; requesting: string; requestNew: string; dismiss: string };
  /** The turn-files texts the approval dock's batch summary reads. */
  turnFiles: {
    batchOfKind: (count: number, kind: string) => string;
    batchFiles: (count: number) => string;
    seeAllFiles: (count: number) => string;
    hideFiles: string;
    rows: (rows: string) => string;
    decimalSeparator: string;
    /** The plural name of a judged document kind; undefined for a kind without one. */
    kindPlural: (kind: string) => string | undefined;
    /** Short month names, January first. */
    months: readonly string[];
  };
  planReview: {
    prompt: (version: number) => string;
    implement: string;
    implementDescription: string;
  };
  planDocument: {
    title: string;
    steps: string;
    successCriteria: string;
    inProgress: string;
    completed: string;
    view: string;
    visual: string;
    loading: string;
    openFailed: string;
    retry: string;
    open: (title: string) => string;
    close: (title: string) => string;
    updated: string;
    type: (type: string) => string;
  };
  planErrors: {
    planUpdateFailedReload: string;
    planUpdateFailed: string;
    taskUpdateFailed: string;
    taskSavedPlanStale: string;
  };
  toolResponse: {
    enabled: string;
    paused: string;
    noItems: string;
    showing: (shown: number, total: number) => string;
    truncated: string;
    resourceStatus: Readonly<Record<ResourceStatus, string>>;
  };
  /** The text with each known English consequence sentence replaced by its translation. */
  authorizationConsequence: (text: string) => string;
  decision: DecisionTexts;
  receipt: { summaryLabel: string; sending: string; sent: string };
}

export interface DecisionTexts {
  questionsLegend: string;
  options: string;
  progress: (position: number, total: number) => string;
  collapse: string;
  expand: string;
  collapseApproval: string;
  expandApproval: string;
  cancelAll: string;
  recommended: string;
  multipleHint: string;
  needsMovementsTable: string;
  reviewDataWithAgent: string;
  freeTextLabel: string;
  freeTextCount: (count: number, max: number) => string;
  freeTextAtCap: (max: number) => string;
  freeTextOverLimit: (max: number) => string;
  turnTooLong: string;
  skip: string;
  back: string;
  confirm: string;
  next: string;
  questionAnnouncement: (prompt: string) => string;
  sending: string;
  cancelling: string;
  sent: string;
  cancelled: string;
  submitFailed: string;
  notSent: string;
  queued: string;
  retry: string;
}

function buildTexts(language: UiLanguage): ChatActivityTexts {
  const t = fixedTexts('chat', language);
  const english = fixedTexts('chat', 'en');
  const number = new Intl.NumberFormat(language);
  const consequences = CONSEQUENCE_KEYS.map((key) => [english(`consequences.${key}`), t(`consequences.${key}`)] as const);
  return {
    language,
    activity: {
      agentAction: (count) => t('activity.agentAction', { count }),
      actionStopped: t('activity.actionStopped'),
      awaitingApproval: t('activity.awaitingApproval'),
      actionFailedFile: (name) => t('activity.actionFailedFile', { name }),
      actionFailedFiles: (count) => t('activity.actionFailedFiles', { count }),
      actionRunning: t('activity.actionRunning'),
      actionCompleted: t('activity.actionCompleted'),
      actionFailed: t('activity.actionFailed'),
      contactSupport: t('activity.contactSupport'),
      reference: t('activity.reference'),
      reviewAndRetry: t('activity.reviewAndRetry'),
      retry: t('activity.retry'),
      approvalRisk: (level) =>
        t('activity.approvalRisk', { level: RISK_LEVELS.has(level) ? t(`activity.riskLevels.${level as 'low'}`) : level }),
      approvalNeeded: t('activity.approvalNeeded'),
      approvalRequestTitle: t('activity.approvalRequestTitle'),
      reversible: t('activity.reversible'),
      notAutomaticallyReversible: t('activity.notAutomaticallyReversible'),
      approve: t('activity.approve'),
      reject: t('activity.reject'),
      rejectionPrompt: t('activity.rejectionPrompt'),
      cancelRejection: t('activity.cancelRejection'),
      processingDecision: t('activity.processingDecision'),
      batchFilesLegend: t('activity.batchFilesLegend'),
      approveSelectedFiles: (selected, total) => t('activity.approveSelectedFiles', { selected, total }),
      selectAtLeastOneFile: t('activity.selectAtLeastOneFile'),
      alreadyProcessedFile: t('activity.alreadyProcessedFile'),
      indicator: {
        reconnecting: t('activity.indicator.reconnecting'),
        preparing: t('activity.indicator.preparing'),
        working: t('activity.indicator.working'),
      },
    },
    session: {
      executeApprovedPlan: (objective) => t('session.executeApprovedPlan', { objective }),
      approvalExpired: t('session.approvalExpired'),
      approvalNewTurn: t('session.approvalNewTurn'),
      approvalSuperseded: t('session.approvalSuperseded'),
      approvalSettledByEffect: t('session.approvalSettledByEffect'),
      approvalAlreadyConsumed: t('session.approvalAlreadyConsumed'),
      approvalAlreadyRejected: t('session.approvalAlreadyRejected'),
      approvalAlreadyApproved: t('session.approvalAlreadyApproved'),
      approvalDecisionFailed: t('session.approvalDecisionFailed'),
      approvalRenewalFailed: t('session.approvalRenewalFailed'),
    },
    expiredApproval: {
      waitForRequest: t('expiredApproval.waitForRequest'),
      requesting: t('expiredApproval.requesting'),
      requestNew: t('expiredApproval.requestNew'),
      dismiss: t('expiredApproval.dismiss'),
    },
    turnFiles: {
      batchOfKind: (count, kind) => t('turnFiles.batchOfKind', { count, kind }),
      batchFiles: (count) => t('turnFiles.batchFiles', { count }),
      seeAllFiles: (count) => t('turnFiles.seeAllFiles', { count }),
      hideFiles: t('turnFiles.hideFiles'),
      rows: (rows) => t('turnFiles.rows', { rows }),
      decimalSeparator: t('turnFiles.decimalSeparator'),
      kindPlural: (kind) => (DOCUMENT_KINDS.has(kind) ? t(`turnFiles.kindPlural.${kind as 'other'}`) : undefined),
      months: MONTHS.map((month) => t(`turnFiles.months.${month}`)),
    },
    planReview: {
      prompt: (version) => t('planReview.prompt', { version }),
      implement: t('planReview.implement'),
      implementDescription: t('planReview.implementDescription'),
    },
    planDocument: {
      title: t('planDocument.title'),
      steps: t('planDocument.steps'),
      successCriteria: t('planDocument.successCriteria'),
      inProgress: t('planDocument.inProgress'),
      completed: t('planDocument.completed'),
      view: t('planDocument.view'),
      visual: t('planDocument.visual'),
      loading: t('planDocument.loading'),
      openFailed: t('planDocument.openFailed'),
      retry: t('planDocument.retry'),
      open: (title) => t('planDocument.open', { title }),
      close: (title) => t('planDocument.close', { title }),
      updated: t('planDocument.updated'),
      type: (type) => t('planDocument.type', { type }),
    },
    planErrors: {
      planUpdateFailedReload: t('planErrors.planUpdateFailedReload'),
      planUpdateFailed: t('planErrors.planUpdateFailed'),
      taskUpdateFailed: t('planErrors.taskUpdateFailed'),
      taskSavedPlanStale: t('planErrors.taskSavedPlanStale'),
    },
    toolResponse: {
      enabled: t('toolResponse.enabled'),
      paused: t('toolResponse.paused'),
      noItems: t('toolResponse.noItems'),
      showing: (shown, total) => t('toolResponse.showing', { shown, total }),
      truncated: t('toolResponse.truncated'),
      resourceStatus: {
        read: t('toolResponse.resourceStatus.read'),
        partial: t('toolResponse.resourceStatus.partial'),
        pending: t('toolResponse.resourceStatus.pending'),
        failed: t('toolResponse.resourceStatus.failed'),
      },
    },
    authorizationConsequence: (text) =>
      consequences.reduce((result, [sentence, translation]) => result.split(sentence).join(translation), text),
    decision: {
      questionsLegend: t('decision.questionsLegend'),
      options: t('decision.options'),
      progress: (position, total) => t('decision.progress', { position, total }),
      collapse: t('decision.collapse'),
      expand: t('decision.expand'),
      collapseApproval: t('decision.collapseApproval'),
      expandApproval: t('decision.expandApproval'),
      cancelAll: t('decision.cancelAll'),
      recommended: t('decision.recommended'),
      multipleHint: t('decision.multipleHint'),
      needsMovementsTable: t('decision.needsMovementsTable'),
      reviewDataWithAgent: t('decision.reviewDataWithAgent'),
      freeTextLabel: t('decision.freeTextLabel'),
      freeTextCount: (count, max) => t('decision.freeTextCount', { count: number.format(count), max: number.format(max) }),
      freeTextAtCap: (max) => t('decision.freeTextAtCap', { max: number.format(max) }),
      freeTextOverLimit: (max) => t('decision.freeTextOverLimit', { max: number.format(max) }),
      turnTooLong: t('decision.turnTooLong'),
      skip: t('decision.skip'),
      back: t('decision.back'),
      confirm: t('decision.confirm'),
      next: t('decision.next'),
      questionAnnouncement: (prompt) => t('decision.questionAnnouncement', { prompt }),
      sending: t('decision.sending'),
      cancelling: t('decision.cancelling'),
      sent: t('decision.sent'),
      cancelled: t('decision.cancelled'),
      submitFailed: t('decision.submitFailed'),
      notSent: t('decision.notSent'),
      queued: t('decision.queued'),
      retry: t('decision.retry'),
    },
    receipt: {
      summaryLabel: t('receipt.summaryLabel'),
      sending: t('receipt.sending'),
      sent: t('receipt.sent'),
    },
  };
}

const bundles = new Map<UiLanguage, ChatActivityTexts>();

/**
 * The bundle of the language (English for one the interface does not have), built on first use and
 * kept once the language's texts are loaded; before that it reads the English fallback and is not kept.
 */
export function chatActivityTextsFor(language: string): ChatActivityTexts {
  const uiLanguage = toSupportedLanguage(language);
  let bundle = bundles.get(uiLanguage);
  if (!bundle) {
    bundle = buildTexts(uiLanguage);
    if (isUiLanguageLoaded(uiLanguage)) bundles.set(uiLanguage, bundle);
  }
  return bundle;
}

/** The bundle of the interface language; a new one when the language changes. */
export function useChatActivityTexts(): ChatActivityTexts {
  const language = useUiLanguage();
  return useMemo(() => chatActivityTextsFor(language), [language]);
}
