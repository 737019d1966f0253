export { APP_DECLARATION_PREFIX, fromAppDeclarationRef, isAppDeclarationRef, toAppDeclarationRef } from './appDeclarationRef';
