// Texts of the reply renderer and the citation chip that stay as written in every interface language.
export const MARKDOWN_TEXTS = {
  code: 'Code',
  copyCode: 'Copy code',
  copied: 'Copied',
  diagram: 'Diagram',
  diagramFailed: 'The diagram could not be drawn.',
  image: 'Image',
  source: 'Source',
  evidenceIdle: 'Hover or focus to load the cited fragment.',
  evidenceLoading: 'Loading cited fragment…',
  evidenceFailed: 'The cited fragment is temporarily unavailable.',
} as const;
