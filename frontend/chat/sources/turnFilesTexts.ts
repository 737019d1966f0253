// The texts of the turn files, their moves and the promotion dialog in one language, built once per
// language and kept once the language's texts are loaded.
import { useMemo } from 'react';
import { fixedTexts, isUiLanguageLoaded, toSupportedLanguage, useUiLanguage, type UiLanguage } from '../../platform/i18n';
import type { TurnFileGroup, TurnFileReasonTexts, TurnFileTarget } from './turnFileRules';

export interface PromotionTexts {
  title: string;
  audience: string;
  path: string;
  folder: string;
  name: string;
  loading: string;
  foldersError: string;
  invalidPath: string;
  retry: string;
  cancel: string;
  confirm: string;
  close: string;
}

export interface TurnFilesTexts extends TurnFileReasonTexts {
  language: UiLanguage;
  promotion: PromotionTexts;
  sourceAudience: (projectName: string) => string;
  sourceFailed: string;
  organized: (count: number) => string;
  analyzing: string;
  showDetail: string;
  hideDetail: string;
  updated: string;
  count: (group: TurnFileGroup, count: number) => string;
  groupTitle: (group: TurnFileGroup) => string;
  unboundTitle: string;
  unboundCount: (count: number) => string;
  automationNote: (binding: 'approval' | 'bound' | 'unbound') => string;
  target: (target: TurnFileTarget) => string;
  shortTarget: (target: TurnFileTarget) => string;
  moving: (target: string) => string;
  moved: (target: string) => string;
  moveFailed: (from: string) => string;
  undo: string;
  retry: string;
  loadAgain: string;
  rows: (rows: string) => string;
  more: (count: number) => string;
  detail: { destination: string; reading: string; asset: string; byPages: string; whole: string; change: string; viewImage: string; closeImage: string; pages: (pages: number) => string };
  detailTarget: (target: TurnFileTarget | 'automationUnbound') => string;
  alreadyLoadedIn: (label: string) => string;
  automationsUnavailable: string;
  destinationLabel: string;
  destinationOf: (name: string) => string;
  decimalSeparator: string;
}

function buildTexts(language: UiLanguage): TurnFilesTexts {
  const t = fixedTexts('panels', language);
  // The batch figures' texts belong to the chat's table, which the approval dock reads too.
  const chat = fixedTexts('chat', language);
  return {
    language,
    promotion: {
      title: t('turnFiles.promotion.title'),
      audience: t('turnFiles.promotion.audience'),
      path: t('turnFiles.promotion.path'),
      folder: t('turnFiles.promotion.folder'),
      name: t('turnFiles.promotion.name'),
      loading: t('turnFiles.promotion.loading'),
      foldersError: t('turnFiles.promotion.foldersError'),
      invalidPath: t('turnFiles.promotion.invalidPath'),
      retry: t('turnFiles.promotion.retry'),
      cancel: t('turnFiles.promotion.cancel'),
      confirm: t('turnFiles.promotion.confirm'),
      close: t('turnFiles.promotion.close'),
    },
    sourceAudience: (projectName) => t('turnFiles.promotion.sourceAudience', { projectName }),
    sourceFailed: t('turnFiles.promotion.sourceFailed'),
    organized: (count) => t('turnFiles.organized', { count }),
    analyzing: t('turnFiles.analyzing'),
    showDetail: t('turnFiles.showDetail'),
    hideDetail: t('turnFiles.hideDetail'),
    updated: t('turnFiles.updated'),
    count: (group, count) => t(`turnFiles.count.${group}`, { count }),
    groupTitle: (group) => t(`turnFiles.groupTitle.${group}`),
    groupTitleAutomation: t('turnFiles.groupTitle.automation'),
    unboundTitle: t('turnFiles.automationUnbound.title'),
    unboundCount: (count) => t('turnFiles.automationUnbound.count', { count }),
    automationNote: (binding) => t(`turnFiles.automationNote.${binding}`),
    target: (target) => t(`turnFiles.target.${target}`),
    shortTarget: (target) => t(`turnFiles.shortTarget.${target}`),
    moving: (target) => t('turnFiles.moving', { target }),
    moved: (target) => t('turnFiles.moved', { target }),
    moveFailed: (from) => t('turnFiles.moveFailed', { from }),
    undo: t('turnFiles.undo'),
    retry: t('turnFiles.retry'),
    loadAgain: t('turnFiles.loadAgain'),
    alreadyLoadedReason: (label) => t('turnFiles.alreadyLoadedReason', { label }),
    indexing: (done) => t('turnFiles.indexing', { done }),
    indexingOf: (done, total) => t('turnFiles.indexingOf', { done, total }),
    rows: (rows) => chat('turnFiles.rows', { rows }),
    more: (count) => t('turnFiles.more', { count }),
    detail: {
      destination: t('turnFiles.detail.destination'),
      reading: t('turnFiles.detail.reading'),
      asset: t('turnFiles.detail.asset'),
      byPages: t('turnFiles.detail.byPages'),
      whole: t('turnFiles.detail.whole'),
      change: t('turnFiles.detail.change'),
      viewImage: chat('turnFiles.detail.viewImage'),
      closeImage: chat('turnFiles.detail.closeImage'),
      pages: (pages) => t('turnFiles.detail.pages', { pages }),
    },
    detailTarget: (target) => t(`turnFiles.detailTarget.${target}`),
    alreadyLoadedIn: (label) => t('turnFiles.alreadyLoadedIn', { label }),
    automationsUnavailable: t('turnFiles.automationsUnavailable'),
    destinationLabel: t('turnFiles.destinationLabel'),
    destinationOf: (name) => t('turnFiles.destinationOf', { name }),
    decimalSeparator: chat('turnFiles.decimalSeparator'),
  };
}

const sets = new Map<UiLanguage, TurnFilesTexts>();

/** The set of the language (English for one the interface does not have), kept once its texts are loaded. */
export function turnFilesTextsFor(language: string): TurnFilesTexts {
  const uiLanguage = toSupportedLanguage(language);
  let texts = sets.get(uiLanguage);
  if (!texts) {
    texts = buildTexts(uiLanguage);
    if (isUiLanguageLoaded(uiLanguage)) sets.set(uiLanguage, texts);
  }
  return texts;
}

export function useTurnFilesTexts(): TurnFilesTexts {
  const language = useUiLanguage();
  return useMemo(() => turnFilesTextsFor(language), [language]);
}
