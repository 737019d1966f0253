// The composer's trigger menus, the prompt variables form and the formatting toolbar, loaded
// together at first use so that the start route does not carry them.
export { GeneralSlashMenu, ProjectSlashMenu } from './ComposerCommandMenu';
export { AskedPromptVariables } from './PromptVariablesForm';
export { CatalogResourceMentionMenu } from './ResourceMentionPopover';
export { ComposerFormattingToolbar } from './ComposerFormattingToolbar';
