// References to an App's declarations, as links and the chat carry them.
export { fromAppDeclarationRef, isAppDeclarationRef, toAppDeclarationRef } from './appDeclarationRef';
