import type { auth as english } from '../en/auth';
import type { Translation } from '../translation';

export const auth: Translation<typeof english> = {
  beta: {
    error: 'Não conseguimos concluir esta ação. Confira seus dados e tente novamente.',
    retry: 'Tentar novamente',
    busy: 'Salvando…',
    refresh: 'Verificar acesso',
    signout: 'Sair',
    paused: 'Novas solicitações estão pausadas no momento. Você ainda pode entrar em uma equipe por convite.',
    preparing: 'Estamos preparando sua organização',
    preparingBody:
      'Sua organização foi criada. Estamos preparando os recursos dela. Esta página se atualiza sozinha; você pode tentar de novo sem criar outra organização.',
  },
  login: {
    title: 'Entrar',
    subtitle: 'Informe seu e-mail e sua senha.',
    email: 'E-mail',
    password: 'Senha',
    submit: 'Entrar',
    submitting: 'Entrando…',
    noAccount: 'Ainda não tem uma conta?',
    createAccount: 'Criar conta',
  },
  externalProviders: {
    divider: 'Ou continue com',
    google: 'Continuar com o Google',
    googleBusy: 'Entrando…',
    googleWaitingForBrowser: 'Aguardando o navegador…',
    microsoft: 'Continuar com a Microsoft',
    microsoftSoon: 'Microsoft em breve',
  },
};
