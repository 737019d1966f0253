import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  title: 'Geral',
  subtitle: 'Preferências pessoais que valem em todas as organizações.',
  profile: {
    title: 'Perfil',
    description: 'Sua identidade em todas as organizações.',
    name: 'Nome',
    unnamedUser: 'Usuário',
    email: 'E-mail',
  },
  language: {
    title: 'Idioma',
    description: 'O idioma da interface e dos e-mails que você recebe.',
    label: 'Idioma da interface',
  },
  formats: {
    title: 'Formatos',
    description: 'Como datas, números e valores aparecem no seu idioma. Estes são valores de exemplo.',
    date: 'Data',
    number: 'Número',
    amountIn: 'Valor em {currency}',
  },
  appearance: {
    title: 'Aparência',
    description: 'Escolha como o Quarlent aparece para sua conta neste dispositivo.',
    mode: 'Modo',
    modes: {
      system: 'Sistema',
      light: 'Claro',
      dark: 'Escuro',
    },
    package: 'Pacote de tema',
    applied: '{package} · {mode}',
    followingSystem: 'Seguindo o sistema',
    preview: '{package} · {mode}',
    sample: {
      title: 'Conciliação de pagamentos',
      label: 'Prévia',
      value: 'Transações conciliadas',
      action: 'Ver resultado →',
    },
    reset: 'Redefinir aparência',
    storageFailed: 'A aparência mudou, mas não pôde ser salva neste dispositivo. Ela pode voltar ao recarregar.',
    advanced: 'Opções avançadas',
    separate: 'Usar pacotes diferentes para claro e escuro',
    unifyHint: 'Ao desativar, o pacote ativo passa a valer para os dois modos.',
    separateHint: 'Cada modo usa seu próprio pacote, inclusive ao seguir o sistema.',
    lightPackage: 'Tema claro',
    darkPackage: 'Tema escuro',
    packages: {
      classic: 'Quarlent Classic',
      graphite: 'Quarlent Graphite',
    },
  },
  languageSaveFailed: 'Não foi possível alterar o idioma. Seu idioma anterior continua ativo.',
  notifications: {
    open: 'Abra o Quarlent para ver a resposta.',
    denied: 'Este dispositivo não permitiu notificações. O controle fica desativado até que a permissão do sistema seja concedida.',
    headings: {
      completed: 'Concluído',
      failed: 'Não foi possível concluir',
      decision: 'Precisa da sua decisão',
      scheduledFinished: 'Tarefa concluída',
      scheduledFailed: 'Tarefa interrompida',
    },
    bodies: {
      scheduledFinishedPlain: 'Uma tarefa agendada foi concluída',
      scheduledFailedPlain: 'Uma tarefa agendada não pôde ser concluída',
      scheduledDecisionPlain: 'Uma tarefa agendada precisa da sua decisão',
    },
    offer: {
      title: 'O agente ainda está trabalhando',
      body: 'Podemos avisar você quando ele terminar ou precisar de uma decisão.',
      enable: 'Ativar alertas',
      dismiss: 'Agora não',
    },
  },
};
